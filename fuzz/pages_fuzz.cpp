// The page list (assets/pages.json), with the check for the game's own pages.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzFile.h"
#include "engine/Log.h"
#include "ui/PageFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (engine::Log::SetEcho(false), true);
    (void)quiet;
    std::vector<UIAssistant::Page> pages;
    std::vector<LoadProblem> problems;
    const std::string& path = fuzz::WriteInput("pages", data, size);
    LoadPageList(path, {}, pages, problems);
    HasGamePages(pages, path, problems);
    return 0;
}
