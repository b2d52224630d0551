#pragma once

#include "savedata/FileServices.h"

#include <istream>
#include <ostream>

namespace savecli {

// The whole program: parses the command line, runs one command and returns the exit status
// (0 success, 1 the answer is no, 2 an error, reported in one line on `err`).
struct Streams {
    std::istream& in;
    std::ostream& out;
    std::ostream& err;
};
int Run(int argc, const char* const* argv, Streams streams,
        savedata::FileServices& files = savedata::SystemFileServices());

inline constexpr int kSuccess = 0, kAnswerNo = 1, kError = 2;

}  // namespace savecli
