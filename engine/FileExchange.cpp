/*
 * Keeps one process-wide pointer to the installed exchange, null until Install is called and never
 * deleted here.
 */
#include "engine/FileExchange.h"

namespace engine {

namespace {
FileExchange*& Installed() {
    static FileExchange* exchange = nullptr;
    return exchange;
}
}  // namespace

FileExchange* FileExchange::current() {
    return Installed();
}

void FileExchange::Install(FileExchange* exchange) {
    Installed() = exchange;
}

}  // namespace engine
