#pragma once
// Files between the game and the player, where the platform has a way: in a
// browser a download to save, a file picker to load, and the browser's own
// question box. None is installed where the platform has no such way; what
// offers files to the player asks current() first.

#include <functional>
#include <string>

namespace engine {

class FileExchange {
  public:
    virtual ~FileExchange() = default;
    // Hands `text` to the player as a file called `name`.
    virtual void Offer(const std::string& name, const std::string& text) = 0;
    // Lets the player choose a file; `chosen` gets its text later, or is never
    // called when the player changes their mind.
    virtual void Choose(std::function<void(const std::string& text)> chosen) = 0;
    // A yes-or-no question; `answered` gets the answer.
    virtual void Ask(const std::string& question, std::function<void(bool yes)> answered) = 0;

    static FileExchange* current();
    static void Install(FileExchange* exchange);
};

}  // namespace engine
