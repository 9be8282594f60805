#include "platform/web/WebFiles.h"

#include <emscripten.h>

#include "platform/web/Browser.h"

namespace {
// The picker answers later, from the browser's event loop; a second choice
// replaces a first that was never answered.
std::function<void(const std::string&)> gChosen;
}  // namespace

// Called by the page with the text of the file the player chose.
extern "C" EMSCRIPTEN_KEEPALIVE void match3_file_chosen(const char* text) {
    if (auto chosen = std::exchange(gChosen, {})) chosen(text ? text : "");
}

namespace platform::web {

void WebFiles::Offer(const std::string& name, const std::string& text) {
    match3_file_offer(name.c_str(), text.c_str());
}

void WebFiles::Choose(std::function<void(const std::string& text)> chosen) {
    gChosen = std::move(chosen);
    match3_file_choose();
}

void WebFiles::Ask(const std::string& question, std::function<void(bool yes)> answered) {
    answered(match3_file_ask(question.c_str()) != 0);
}

}  // namespace platform::web
