#include "ui/settings/fps_counter.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/time.h"

namespace portolan {

FpsCounter* FpsCounter::Existing() {
    GameObject* holder = GameObject::Find(kObjectName);
    return holder ? holder->GetComponent<FpsCounter>() : nullptr;
}

FpsCounter* FpsCounter::Instance() {
    if (FpsCounter* counter = Existing()) return counter;
    GameObject* holder = GameObject::Create(kObjectName);
    DontDestroyOnLoad(holder);
    return holder->AddComponent<FpsCounter>();
}

void FpsCounter::DestroyInstance() {
    if (GameObject* holder = GameObject::Find(kObjectName)) Destroy(holder);
}

void FpsCounter::StartCounting() {
    sum_ = 0;
    count_ = 0;
    seconds_ = 0;
    running_ = true;
}

float FpsCounter::StopCounting() {
    running_ = false;
    return Average();
}

float FpsCounter::Average() const {
    if (count_ == 0) return 0;
    const double average = sum_ / count_;
    return std::isfinite(average) ? float(average) : 0.0f;
}

void FpsCounter::Update() {
    if (!running_) return;
    // Time scale over scaled frame time is one over the real frame time; taking the real time
    // directly keeps a paused game (time scale 0) from dividing nothing by nothing.
    const float frame = Time::UnscaledDeltaTime();
    if (!(frame > 0)) return; // a frame of no length says nothing about the rate
    sum_ += 1.0 / double(frame);
    seconds_ += frame;
    ++count_;
}

} // namespace portolan
