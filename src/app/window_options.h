#pragma once

#include <QStringList>

#include <optional>

namespace kvl {

// Answers "kavolin --help" and "kavolin --version" (after an optional
// --lang), which need no window and so no display: prints the answer on
// standard output and returns the exit status. Returns nothing when the
// arguments (without the program's name) ask for the window.
std::optional<int> AnswerInfoOption(int& argc, char** argv, const QStringList& arguments);

} // namespace kvl
