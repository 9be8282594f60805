/*
 * Splits, mirrors and turns sides of the grid, and adds small helpers for waiting, clock delays,
 * text and keys. The table lookups go through side_table::Index, so a value outside 1..8 reads as
 * Null. No helper keeps state from one call to the next.
 */
#include "board/Utils.h"

#include <cmath>
#include <random>

#include "engine/Time.h"

namespace {
constexpr Side kHorizontal[9] = {Side::Null,  Side::Null, Side::Null,  Side::Right, Side::Left,
                                 Side::Right, Side::Left, Side::Right, Side::Left};
constexpr Side kVertical[9] = {Side::Null, Side::Top, Side::Bottom, Side::Null,  Side::Null,
                               Side::Top,  Side::Top, Side::Bottom, Side::Bottom};
constexpr Side kMirror[9] = {Side::Null,        Side::Bottom,  Side::Top,
                             Side::Left,        Side::Right,   Side::BottomLeft,
                             Side::BottomRight, Side::TopLeft, Side::TopRight};
// Degrees counter-clockwise from Right; Null reads 0, the same as Right.
constexpr float kAngle[9] = {0, 90, 270, 0, 180, 45, 135, 315, 225};
}  // namespace

Side Utils::SideHorizontal(Side s) {
    return kHorizontal[side_table::Index(s)];
}
Side Utils::SideVertical(Side s) {
    return kVertical[side_table::Index(s)];
}
Side Utils::MirrorSide(Side s) {
    return kMirror[side_table::Index(s)];
}
float Utils::SideToAngle(Side s) {
    return kAngle[side_table::Index(s)];
}

Side Utils::RotateSide(Side side, int steps) {
    std::int64_t i = -1;
    for (std::size_t k = 0; k < allSides.size(); ++k)
        if (allSides[k] == side) i = static_cast<std::int64_t>(k);
    // The second modulo brings a negative sum back into 0..7: position 0 turned by -1 gives 7. A
    // side that allSides lacks counts from -1, so one step takes it to the first entry.
    std::int64_t j = ((i + steps) % 8 + 8) % 8;
    return allSides[static_cast<std::size_t>(j)];
}

// Ends once Action has held for longer than delay without a break; one false frame starts the
// count again. With delay 0.5 and frames of 0.25 s, two true frames reach only 0.5, so it takes a
// third.
engine::FrameTask Utils::WaitFor(std::function<bool()> Action, float delay) {
    float held = 0;
    while (!(held > delay)) {
        if (Action())
            held += engine::Time::deltaTime();
        else
            held = 0;
        co_await engine::NextFrame();
    }
}

std::chrono::system_clock::duration Utils::GetDelay(int hours, int minutes, int seconds) {
    return GetDelay(hours, minutes, seconds, std::chrono::system_clock::now());
}

std::chrono::system_clock::duration Utils::GetDelay(int hours, int minutes, int seconds,
                                                    std::chrono::system_clock::time_point now) {
    std::time_t nowT = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&nowT, &local);
    local.tm_hour = hours;
    local.tm_min = minutes;
    local.tm_sec = seconds;
    // Lets mktime work out whether daylight saving applies at the target time.
    local.tm_isdst = -1;
    auto target = std::chrono::system_clock::from_time_t(std::mktime(&local));
    // A target equal to now counts as past, so the result is the wait for tomorrow's and not zero.
    if (now >= target) {
        localtime_r(&nowT, &local);
        // Moving the calendar day instead of adding 24 hours keeps the wall-clock time right
        // across a daylight saving change; mktime carries day 32 into the next month.
        local.tm_mday += 1;
        local.tm_hour = hours;
        local.tm_min = minutes;
        local.tm_sec = seconds;
        local.tm_isdst = -1;
        target = std::chrono::system_clock::from_time_t(std::mktime(&local));
    }
    return target - now;
}

std::string Utils::StringReplaceAt(const std::string& value, int index, char newchar) {
    // A negative index is as far outside the text as one past its end.
    if (index < 0 || static_cast<std::size_t>(index) >= value.size()) return value;
    std::string copy = value;
    copy[static_cast<std::size_t>(index)] = newchar;
    return copy;
}

std::string Utils::GenerateKey(int length) {
    static constexpr char kChars[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890";
    // Leaves out the closing zero of the literal, so 62 characters remain.
    constexpr int kCount = sizeof(kChars) - 1;
    std::string key;
    if (length <= 0) return key;
    // Keys must differ between runs, so this stream is seeded afresh and stays
    // out of the game's seeded streams.
    engine::RandomStream stream((static_cast<std::uint64_t>(std::random_device{}()) << 32) ^
                                std::random_device{}());
    key.reserve(static_cast<std::size_t>(length));
    for (int i = 0; i < length; ++i) key.push_back(kChars[stream.Range(0, kCount)]);
    return key;
}

std::string Utils::ToTimerFormat(float _t) {
    auto t = static_cast<std::int64_t>(std::ceil(static_cast<double>(_t)));
    // Rounds down for negative times too, which keeps secs within 0..59: -5 gives minutes -1 and
    // secs 55. Since t was rounded up, 59.2 shows as 01:00.
    std::int64_t minutes = t >= 0 ? t / 60 : -((-t + 59) / 60);
    std::int64_t secs = t - 60 * minutes;
    auto pad = [](std::int64_t v) {
        std::string s = std::to_string(v);
        return s.size() < 2 ? std::string(2 - s.size(), '0') + s : s;
    };
    return pad(minutes) + ":" + pad(secs);
}
