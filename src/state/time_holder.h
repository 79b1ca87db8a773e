#pragma once
#include <string>

namespace portolan {

/// The saved start of one named real-time countdown; the text formats belong to the timers.
struct TimeHolder {
    std::string timeName;
    std::string time;
    std::string expireTime;

    TimeHolder() = default;
    TimeHolder(std::string timeName_, std::string time_, std::string expireTime_)
        : timeName(std::move(timeName_)), time(std::move(time_)), expireTime(std::move(expireTime_)) {}
    bool operator==(const TimeHolder&) const = default;

    template <class V> void Visit(V& v) {
        v("timeName", timeName);
        v("time", time);
        v("expireTime", expireTime);
    }
};

} // namespace portolan
