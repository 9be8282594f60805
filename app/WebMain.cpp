// The game in a web page: reads the options from the page's address, opens
// the browser's store, and hands the frame loop to the browser. Warnings and
// errors go to the browser's console (every line with verbose=1); a
// self-played level also puts its outcome line into the page's title.

#include <emscripten.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>

#include "app/GameApp.h"
#include "app/PageAddress.h"
#include "app/PageProbe.h"
#include "bot/BotPolicy.h"
#include "engine/FileExchange.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "platform/web/Browser.h"
#include "platform/web/WebFiles.h"
#include "platform/web/WebShell.h"
#include "sim/GameRun.h"
#include "sim/Replay.h"

namespace {

// The key of the page's storage that holds the preferences.
constexpr const char* kStoreKey = "match3.prefs";

platform::web::WebShell* gShell = nullptr;
engine::Scene* gScene = nullptr;

bool gVerbose = false;

// As on the desktop's terminal: the game's running commentary only when asked for.
void ToConsole(const engine::LogEntry& e) {
    if (e.level == engine::LogLevel::Message && !gVerbose) return;
    int level = e.level == engine::LogLevel::Error     ? 2
                : e.level == engine::LogLevel::Warning ? 1
                                                       : 0;
    match3_page_log(level, e.text.c_str());
}

// The level the editor handed over, written over its file before the game
// reads the levels, so "Play" tries a level without saving it.
void TakeEditorLevel(const std::string& assetsDir) {
    char* raw = match3_page_editor_level();
    nlohmann::json doc = nlohmann::json::parse(raw ? raw : "", nullptr, false);
    std::free(raw);
    if (!doc.is_object() || !doc["file"].is_string() || !doc["text"].is_string() ||
        !app::PlainJsonFileName(doc["file"].get<std::string>())) {
        engine::Log::Error(
            "The level editor handed over no level to play; open it from the editor's \"Play\"");
        return;
    }
    std::ofstream out(assetsDir + "/levels/" + doc["file"].get<std::string>(),
                      std::ios::binary | std::ios::trunc);
    out << doc["text"].get<std::string>();
    if (!out) engine::Log::Error("The level from the level editor could not be written");
}

}  // namespace

// For the page's tests: what is on screen and where (app/PageProbe.h).
extern "C" EMSCRIPTEN_KEEPALIVE const char* match3_probe() {
    static std::string text;
    text = gScene ? app::ProbeGame(gShell ? gShell->frameCount() : 0) : "{}";
    return text.c_str();
}

int main() {
    engine::Log::SetEcho(false);
    engine::Log::Subscribe(ToConsole);

    char* query = match3_page_query();
    app::PageOptions page = app::ParsePageAddress(query ? query : "");
    std::free(query);
    gVerbose = page.verbose;
    for (const std::string& p : page.problems) engine::Log::Warning(p);

    engine::Random::Seed(page.seed >= 0
                             ? static_cast<std::uint64_t>(page.seed)
                             : (static_cast<std::uint64_t>(std::random_device{}()) << 32) ^
                                   std::random_device{}());
    if (!page.replay.empty()) {
        // A recorded game plays back at once, without drawing, as `--replay` does.
        std::ostringstream out, err;
        int code = sim::ReplayGame(platform::web::WebOptions{}.assetsDir, "/replays/" + page.replay,
                                   out, err);
        std::string line = code == 0 ? out.str() : err.str();
        while (!line.empty() && line.back() == '\n') line.pop_back();
        if (code == 0)
            std::cout << line << std::endl;
        else
            engine::Log::Error(line);
        match3_page_title(line.c_str());
        return code;
    }
    // A try of a level from the editor leaves the player's progress alone: its
    // store stays closed and keeps what the try changes in memory only.
    if (page.editor)
        TakeEditorLevel(platform::web::WebOptions{}.assetsDir);
    else
        engine::Prefs::Shared().Open(kStoreKey);

    platform::web::WebOptions web;
    web.frames = page.frames;
    web.forceTouch = page.touch;
    web.dt = page.dt;
    web.pace = page.pace;
    if (page.autoplay) {
        // As headless on the desktop: fixed steps, and a cap for a board that never ends.
        if (web.dt <= 0) web.dt = sim::kFixedStep;
        if (web.frames < 0) web.frames = static_cast<int>(sim::kFrameCap);
    }
    gShell = new platform::web::WebShell(web);
    if (!gShell->Start()) {
        match3_page_message("This browser cannot show the game: it has no WebGL.");
        return 1;
    }
    // The pause page offers to save progress to a file and load it from one.
    static platform::web::WebFiles files;
    engine::FileExchange::Install(&files);
    gShell->WhenReady([page] {
        gScene = new engine::Scene();
        app::GameOptions game;
        game.assetsDir = platform::web::WebOptions{}.assetsDir;
        game.level = page.level;
        game.autoplay = page.autoplay;
        game.oneLevel = page.autoplay;
        game.debug = page.debug;
        game.bot.boosters = page.boosters;
        if (!page.policy.empty()) {
            if (auto policy = ParseBotPolicy(page.policy))
                game.bot.policy = *policy;
            else
                engine::Log::Warning("Unknown policy \"" + page.policy +
                                     "\" in the page's address (one of " + BotPolicyNames() +
                                     "); the default plays");
        }
        if (app::BuildScene(*gScene, game).empty()) {
            // On the page, not only in the console: a player never opens that.
            const std::string why = app::BuildFailure();
            match3_page_message(why.c_str());
            if (page.autoplay) match3_page_title(why.c_str());
            return;
        }
        gShell->Run(*gScene, [] {
            engine::Prefs::Shared().Save();
            std::string line = app::OutcomeLine();
            if (!line.empty()) {
                std::cout << line << std::endl;
                match3_page_title(line.c_str());
            } else {
                match3_page_message("The game has ended. Reload the page to play again.");
                match3_page_leave();
            }
        });
    });
    return 0;
}
