// The build's command-line tools, run the way the build runs them.
#ifndef ZX_TESTS_SUPPORT_TOOL_RUN_H
#define ZX_TESTS_SUPPORT_TOOL_RUN_H

#include <string>

struct ToolRun {
    int status;       // the exit status, or -1 when the tool did not exit
    std::string err;  // everything it wrote to stderr
};

// Runs the build's `tool` with `args` through the shell. Its standard output
// is dropped unless `args` redirect it themselves (">file").
ToolRun RunTool(const std::string& tool, const std::string& args);

#endif
