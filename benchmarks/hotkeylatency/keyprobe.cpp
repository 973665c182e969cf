// Presses a Ctrl+Alt chord with XTest and times how long the first CRTC's colour table takes to
// change, as read back with RandR. Built and run by hotkeylatency.sh.
//
//     keyprobe DOWN_KEY UP_KEY PRESSES [SEED]
//
// DOWN_KEY and UP_KEY are lower-case letters: the chords that lower and raise what is measured.
// The presses alternate, starting with DOWN_KEY after one warm-up press. Between presses the
// table must stay still for a while, then a random pause follows, as a user's would, so the
// presses land anywhere in the program's own rhythm. Prints one line per press (milliseconds,
// and whether the table moved the way the chord asks) and the median, p90 and max.

#include <xcb/randr.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <random>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr auto kPoll = 200us;
constexpr auto kStill = 500ms;        // a table unchanged this long has settled
constexpr auto kGiveUp = 10s;         // a press whose change never came
constexpr xcb_keysym_t kControlL = 0xffe3;
constexpr xcb_keysym_t kAltL = 0xffe9;

struct Free {
    void operator()(void* p) const { std::free(p); }
};
template <typename T>
using Reply = std::unique_ptr<T, Free>;

struct Connection {
    xcb_connection_t* c = nullptr;
    xcb_window_t root = XCB_NONE;
    xcb_randr_crtc_t crtc = XCB_NONE;
    ~Connection() { xcb_disconnect(c); }
};

double msSince(Clock::time_point t)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// The three channels one after the other; empty when the table cannot be read.
std::vector<uint16_t> readTable(const Connection& x)
{
    const Reply<xcb_randr_get_crtc_gamma_reply_t> g(
        xcb_randr_get_crtc_gamma_reply(x.c, xcb_randr_get_crtc_gamma(x.c, x.crtc), nullptr));
    if (!g)
        return {};
    const int n = xcb_randr_get_crtc_gamma_red_length(g.get());
    std::vector<uint16_t> t;
    for (const uint16_t* channel : {xcb_randr_get_crtc_gamma_red(g.get()), xcb_randr_get_crtc_gamma_green(g.get()),
                                    xcb_randr_get_crtc_gamma_blue(g.get())})
        t.insert(t.end(), channel, channel + n);
    return t;
}

long sum(const std::vector<uint16_t>& t)
{
    long s = 0;
    for (const uint16_t v : t)
        s += v;
    return s;
}

std::optional<xcb_keycode_t> keycodeFor(xcb_connection_t* c, xcb_keysym_t keysym)
{
    const xcb_setup_t* setup = xcb_get_setup(c);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    const Reply<xcb_get_keyboard_mapping_reply_t> map(
        xcb_get_keyboard_mapping_reply(c, xcb_get_keyboard_mapping(c, setup->min_keycode, uint8_t(count)), nullptr));
    if (!map)
        return std::nullopt;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map.get());
    const int per = map->keysyms_per_keycode;
    for (int i = 0; i < count; ++i)
        if (syms[i * per] == keysym)
            return xcb_keycode_t(setup->min_keycode + i);
    return std::nullopt;
}

void press(xcb_connection_t* c, const std::vector<xcb_keycode_t>& keys)
{
    for (const xcb_keycode_t k : keys)
        xcb_test_fake_input(c, XCB_KEY_PRESS, k, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    for (auto k = keys.rbegin(); k != keys.rend(); ++k)
        xcb_test_fake_input(c, XCB_KEY_RELEASE, *k, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(c);
}

// Waits until the table differs from before; the time it took, or nothing after kGiveUp.
std::optional<double> waitForChange(const Connection& x, const std::vector<uint16_t>& before, Clock::time_point from,
                                    std::vector<uint16_t>& after)
{
    while (Clock::now() - from < kGiveUp) {
        after = readTable(x);
        if (!after.empty() && after != before)
            return msSince(from);
        std::this_thread::sleep_for(kPoll);
    }
    return std::nullopt;
}

// Waits until the table has not changed for kStill (a ramp has ended); returns it.
std::vector<uint16_t> waitForStill(const Connection& x)
{
    std::vector<uint16_t> last = readTable(x);
    auto since = Clock::now();
    while (Clock::now() - since < kStill) {
        std::this_thread::sleep_for(2ms);
        std::vector<uint16_t> now = readTable(x);
        if (now != last) {
            last = std::move(now);
            since = Clock::now();
        }
    }
    return last;
}

// Nearest rank: always the time of a press that happened.
double percentile(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    const auto rank = size_t(std::ceil(p * double(v.size())));
    return v[std::clamp<size_t>(rank, 1, v.size()) - 1];
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4 || argv[1][0] < 'a' || argv[1][0] > 'z' || argv[2][0] < 'a' || argv[2][0] > 'z') {
        std::fprintf(stderr, "usage: %s DOWN_KEY UP_KEY PRESSES [SEED]\n", argv[0]);
        return 2;
    }
    const int presses = std::atoi(argv[3]);
    std::mt19937 random(argc > 4 ? unsigned(std::atoi(argv[4])) : 1u);
    std::uniform_int_distribution<int> pauseMs(200, 2600);

    Connection x;
    int screen = 0;
    x.c = xcb_connect(nullptr, &screen);
    if (xcb_connection_has_error(x.c)) {
        std::fprintf(stderr, "no X server\n");
        return 1;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(x.c));
    for (int i = 0; i < screen; ++i)
        xcb_screen_next(&it);
    x.root = it.data->root;
    const Reply<xcb_randr_get_screen_resources_current_reply_t> res(xcb_randr_get_screen_resources_current_reply(
        x.c, xcb_randr_get_screen_resources_current(x.c, x.root), nullptr));
    if (!res || xcb_randr_get_screen_resources_current_crtcs_length(res.get()) < 1) {
        std::fprintf(stderr, "no CRTC\n");
        return 1;
    }
    x.crtc = xcb_randr_get_screen_resources_current_crtcs(res.get())[0];

    std::vector<xcb_keycode_t> chords[2];
    for (int i = 0; i < 2; ++i) {
        const auto ctrl = keycodeFor(x.c, kControlL);
        const auto alt = keycodeFor(x.c, kAltL);
        const auto key = keycodeFor(x.c, xcb_keysym_t(argv[1 + i][0]));
        if (!ctrl || !alt || !key) {
            std::fprintf(stderr, "no keycode for a key of the chord\n");
            return 1;
        }
        chords[i] = {*ctrl, *alt, *key};
    }

    // The program has started once it wrote its table; a first press, repeated until it shows,
    // tells that its keys are grabbed.
    std::vector<uint16_t> before = waitForStill(x);
    std::vector<uint16_t> after;
    bool ready = false;
    for (int attempt = 0; attempt < 30 && !ready; ++attempt) {
        press(x.c, chords[0]);
        ready = waitForChange(x, before, Clock::now(), after).has_value();
    }
    if (!ready) {
        std::fprintf(stderr, "the program never answered the key\n");
        return 1;
    }

    std::vector<double> times;
    int wrongWay = 0;
    int missed = 0;
    for (int i = 0; i < presses; ++i) {
        before = waitForStill(x);
        std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs(random)));
        before = readTable(x);
        const bool up = i % 2 == 0;   // the warm-up went down
        const Clock::time_point t0 = Clock::now();
        press(x.c, chords[up ? 1 : 0]);
        const auto ms = waitForChange(x, before, t0, after);
        if (!ms) {
            ++missed;
            std::printf("press %2d %s: no change in %lld s\n", i + 1, up ? "up  " : "down",
                        static_cast<long long>(std::chrono::duration_cast<std::chrono::seconds>(kGiveUp).count()));
            continue;
        }
        const bool rightWay = up ? sum(after) > sum(before) : sum(after) < sum(before);
        wrongWay += rightWay ? 0 : 1;
        times.push_back(*ms);
        std::printf("press %2d %s: %8.1f ms%s\n", i + 1, up ? "up  " : "down", *ms, rightWay ? "" : " (wrong way)");
        std::fflush(stdout);
    }
    if (times.empty())
        return 1;
    std::printf("presses %zu, median %.1f ms, p90 %.1f ms, max %.1f ms, over 300 ms %ld, missed %d, wrong way %d\n",
                times.size(), percentile(times, 0.5), percentile(times, 0.9), *std::max_element(times.begin(), times.end()),
                long(std::count_if(times.begin(), times.end(), [](double t) { return t > 300.0; })), missed, wrongWay);
    return missed == 0 && wrongWay == 0 ? 0 : 1;
}
