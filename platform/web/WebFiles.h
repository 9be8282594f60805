#pragma once
// Files between the page and the player: a download to save, the browser's
// file picker to load, and its question box (engine/FileExchange).

#include <functional>
#include <string>

#include "engine/FileExchange.h"

namespace platform::web {

class WebFiles : public engine::FileExchange {
  public:
    void Offer(const std::string& name, const std::string& text) override;
    void Choose(std::function<void(const std::string& text)> chosen) override;
    void Ask(const std::string& question, std::function<void(bool yes)> answered) override;
};

}  // namespace platform::web
