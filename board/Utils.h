#pragma once
// Side tables and arithmetic, and the small helpers the whole game shares.

#include <array>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <type_traits>

#include "board/Side.h"
#include "board/int2.h"
#include "engine/FrameTask.h"
#include "engine/Random.h"

class Utils {
  public:
    // Every loop over sides follows these orders.
    static constexpr std::array<Side, 8> allSides{
        Side::Top,    Side::TopRight,   Side::Right, Side::BottomRight,
        Side::Bottom, Side::BottomLeft, Side::Left,  Side::TopLeft};
    static constexpr std::array<Side, 4> straightSides{Side::Top, Side::Bottom, Side::Right,
                                                       Side::Left};
    static constexpr std::array<Side, 4> slantedSides{Side::TopLeft, Side::TopRight,
                                                      Side::BottomRight, Side::BottomLeft};

    static int SideOffsetX(Side s) { return side_table::offsetX[side_table::Index(s)]; }
    static int SideOffsetY(Side s) { return side_table::offsetY[side_table::Index(s)]; }
    static int2 SideOffset(Side s) { return {SideOffsetX(s), SideOffsetY(s)}; }
    static Side SideHorizontal(Side s);
    static Side SideVertical(Side s);
    static Side MirrorSide(Side s);
    // Degrees counter-clockwise from Right.
    static float SideToAngle(Side s);
    // Eighth turns, clockwise for positive steps. Null counts as index -1.
    static Side RotateSide(Side side, int steps);

    // Ends once `Action` has held for more than `delay` seconds of game time without a break.
    static engine::FrameTask WaitFor(std::function<bool()> Action, float delay);

    // A uniformly chosen element (rules random stream); the element type's default when empty.
    template <class Collection>
    static auto GetRandom(const Collection& collection)
        -> std::remove_cvref_t<decltype(*std::begin(collection))> {
        using T = std::remove_cvref_t<decltype(*std::begin(collection))>;
        auto count = std::distance(std::begin(collection), std::end(collection));
        int k = engine::Random::Rules().Range(0, static_cast<int>(count));
        int i = 0;
        for (const auto& e : collection)
            if (i++ == k) return e;
        return T{};
    }
    template <class Collection>
    static auto GetRandom(const Collection* collection)
        -> std::remove_cvref_t<decltype(*std::begin(*collection))> {
        using T = std::remove_cvref_t<decltype(*std::begin(*collection))>;
        return collection ? GetRandom(*collection) : T{};
    }

    // The time from now until the next local hours:minutes:seconds.
    static std::chrono::system_clock::duration GetDelay(int hours, int minutes, int seconds);
    static std::chrono::system_clock::duration GetDelay(int hours, int minutes, int seconds,
                                                        std::chrono::system_clock::time_point now);
    static std::string StringReplaceAt(const std::string& value, int index, char newchar);
    static std::string GenerateKey(int length);
    // "mm:ss" of a duration rounded up to whole seconds.
    static std::string ToTimerFormat(float _t);

    template <class Dictionary>
    static std::optional<typename Dictionary::mapped_type> GetDataValueForKey(
        const Dictionary& dict, const std::string& key) {
        auto it = dict.find(key);
        if (it == dict.end()) return std::nullopt;
        return it->second;
    }
};
