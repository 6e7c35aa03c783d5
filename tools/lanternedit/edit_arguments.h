#pragma once

#include <optional>
#include <span>
#include <string>

#include "config/edit.h"

namespace lantern {

// The operation and its arguments as the command line gives them (OPERATION ARGS...); nothing,
// after a message on error, when they do not make one.
std::optional<Edit> readEditOperation(std::span<const char* const> words, std::FILE* error);

}  // namespace lantern
