// portolan-cloud-load: many players saving and loading at once against a running portolan-cloud.
// Each client registers its own player, then repeats: write a save, read it back, and check that the
// read returns exactly the save it wrote last (a lost or mixed-up write shows as a mismatch).
#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <httplib.h>
#include <latch>
#include <mutex>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

// host and port are always replaced from --url, since main refuses to run without it. The other
// defaults are repeated in kUsage, so change them in both places.
struct Settings {
    std::string host = "127.0.0.1";
    int port = 8420;
    int clients = 100;
    int pairs = 10000; // save/load pairs over all clients
    int saveBytes = 4096;
};

// The whole text must be a number in range: "12x" leaves p short of the end, and empty or
// overflowing text sets ec. On failure `out` keeps its old value.
bool ParseInt(const std::string& text, int min, int max, int& out) {
    int v = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || p != text.data() + text.size() || v < min || v > max) return false;
    out = v;
    return true;
}

const char* kUsage = "Usage: portolan-cloud-load --url http://HOST:PORT [--clients N] [--pairs N] [--save-bytes N]\n"
                     "  --clients N      concurrent players, 1-1000 (default 100)\n"
                     "  --pairs N        save/load pairs over all players (default 10000)\n"
                     "  --save-bytes N   size of each save, 16-1000000 (default 4096)\n";

// Shared by the client threads. The mutex guards latencies and firstProblem, while the counters
// are atomic and need no lock. main reads the lot only after joining the threads.
struct Totals {
    std::mutex mutex;
    std::vector<double> latencies; // ms, one per request
    std::atomic<int> errors{0}, mismatches{0};
    std::string firstProblem;
    // Keeps the first report and drops later ones. It takes the mutex itself, so a caller must not
    // already hold it.
    void Problem(const std::string& what) {
        std::lock_guard lock(mutex);
        if (firstProblem.empty()) firstProblem = what;
    }
};

/// Registration happens before the clock starts: the figures are of saves and loads only.
struct StartLine {
    // Counted down once by each client, so its count must equal the number of threads started.
    // `go` is opened once, by main, and releases them together.
    std::latch registered;
    std::latch go{1};
    explicit StartLine(int clients) : registered(clients) {}
};

// The body of one client thread, with its own connection and player. Timings gather in `mine` and
// reach the shared totals only at the end, so clients do not contend for the mutex while being
// measured.
void RunClient(const Settings& s, int index, int pairs, const std::string& run, Totals& totals, StartLine& line) {
    httplib::Client http(s.host, s.port);
    http.set_keep_alive(true);
    http.set_tcp_nodelay(true);
    http.set_read_timeout(30);
    std::vector<double> mine;
    mine.reserve(size_t(pairs) * 2 + 1);
    // Failed requests are timed too, so the latency figures and the request count include them.
    auto timed = [&](auto&& call) {
        auto start = Clock::now();
        auto res = call();
        mine.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        return res;
    };
    // Only records the failure; the caller decides whether to return or go on to the next pair.
    auto fail = [&](const std::string& what) {
        ++totals.errors;
        totals.Problem("client " + std::to_string(index) + ": " + what);
    };

    // The run number keeps names apart from those of other runs and the index keeps clients apart:
    // run 123, client 7 gives "load123c7".
    std::string name = "load" + run + "c" + std::to_string(index);
    auto reg =
        http.Post("/v1/accounts", json{{"name", name}, {"password", "load-test-password"}}.dump(), "application/json");
    // Counted down before the result is looked at: a client that failed to register must still
    // count, or main would wait on the latch forever.
    line.registered.count_down();
    line.go.wait();
    if (!reg || reg->status != 201)
        return fail("register: " + (reg ? std::to_string(reg->status) : to_string(reg.error())));
    json session = json::parse(reg->body);
    std::string path = "/v1/players/" + session["playerId"].get<std::string>() + "/data";
    httplib::Headers auth = {{"Authorization", "Bearer " + session["token"].get<std::string>()}};

    // The seed depends only on the index, so a client draws the same filler letters in each run.
    std::mt19937 random(unsigned(index) * 7919u + 17u);
    for (int k = 0; k < pairs; ++k) {
        // Unique to this client and step; the filler makes the save its full size.
        std::string save = name + "-" + std::to_string(k) + "-";
        // One letter fills the rest of the save: after the 10 bytes of "load7c3-0-", the default
        // size adds 4086 copies of it.
        save.resize(size_t(s.saveBytes), char('A' + random() % 26));
        std::string body = json{{"data", {{"GameSave", save}}}}.dump();
        auto w = timed([&] { return http.Patch(path.c_str(), auth, body, "application/json"); });
        if (!w || w->status != 200) {
            fail("save: " + (w ? std::to_string(w->status) : to_string(w.error())));
            // With no save stored there is nothing to compare, so the load is skipped and this
            // pair adds one latency instead of two.
            continue;
        }
        auto r = timed([&] { return http.Get(path.c_str(), auth); });
        if (!r || r->status != 200) {
            fail("load: " + (r ? std::to_string(r->status) : to_string(r.error())));
            continue;
        }
        // Parsing without exceptions lets a body that is not JSON count as a mismatch instead of
        // ending the thread with a throw.
        json data = json::parse(r->body, nullptr, false);
        if (data.is_discarded() || data["data"].value("GameSave", "") != save) {
            ++totals.mismatches;
            totals.Problem("client " + std::to_string(index) + " step " + std::to_string(k) +
                           ": read back something other than its last save");
        }
    }
    std::lock_guard lock(totals.mutex);
    totals.latencies.insert(totals.latencies.end(), mine.begin(), mine.end());
}

} // namespace

// Exits with 0 when every request succeeded and every save read back intact, 1 when some did not,
// and 2 for a bad command line.
int main(int argc, char** argv) {
    Settings s;
    std::string url;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // An option at the very end gets an empty value, which ParseInt or the --url check below
        // refuses.
        std::string value = i + 1 < argc ? argv[i + 1] : "";
        bool ok = true;
        if (arg == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (arg == "--url") {
            url = value;
        } else if (arg == "--clients") {
            ok = ParseInt(value, 1, 1000, s.clients);
        } else if (arg == "--pairs") {
            ok = ParseInt(value, 1, 100000000, s.pairs);
        } else if (arg == "--save-bytes") {
            ok = ParseInt(value, 16, 1000000, s.saveBytes);
        } else {
            ok = false;
        }
        if (!ok) {
            std::fprintf(stderr, "portolan-cloud-load: bad option %s %s\n%s", arg.c_str(), value.c_str(), kUsage);
            return 2;
        }
        ++i;
    }
    const std::string prefix = "http://";
    size_t colon = url.rfind(':');
    if (url.rfind(prefix, 0) != 0 || colon == std::string::npos || colon < prefix.size() ||
        !ParseInt(url.substr(colon + 1), 1, 65535, s.port)) {
        std::fprintf(stderr, "portolan-cloud-load: --url needs http://HOST:PORT\n%s", kUsage);
        return 2;
    }
    s.host = url.substr(prefix.size(), colon - prefix.size());

    std::random_device rd;
    std::string run = std::to_string(rd() % 1000000);
    Totals totals;
    std::vector<std::thread> threads;
    StartLine line(s.clients);
    for (int c = 0; c < s.clients; ++c) {
        // The remainder goes to the first clients, so the shares add up exactly: 10 pairs over 4
        // clients are 3, 3, 2 and 2.
        int pairs = s.pairs / s.clients + (c < s.pairs % s.clients ? 1 : 0);
        threads.emplace_back(RunClient, std::cref(s), c, pairs, run, std::ref(totals), std::ref(line));
    }
    line.registered.wait();
    auto start = Clock::now();
    line.go.count_down();
    for (auto& t : threads)
        t.join();
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();

    auto& l = totals.latencies;
    std::sort(l.begin(), l.end());
    // Expects `l` sorted. For 4 latencies p50 takes index 2, the third smallest; the min keeps the
    // index in range when p reaches 1.
    auto percentile = [&](double p) {
        return l.empty() ? 0.0 : l[std::min(l.size() - 1, size_t(p * double(l.size())))];
    };
    std::printf("clients %d, save/load pairs %d, requests %zu, errors %d, mismatches %d\n", s.clients, s.pairs,
                l.size(), totals.errors.load(), totals.mismatches.load());
    std::printf("%.2f s, %.0f requests/s, latency p50 %.2f ms, p99 %.2f ms, max %.2f ms\n", seconds,
                double(l.size()) / seconds, percentile(0.50), percentile(0.99), l.empty() ? 0.0 : l.back());
    if (!totals.firstProblem.empty()) std::printf("first problem: %s\n", totals.firstProblem.c_str());
    return totals.errors == 0 && totals.mismatches == 0 ? 0 : 1;
}
