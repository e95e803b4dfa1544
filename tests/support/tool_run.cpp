#include "tests/support/tool_run.h"

#include "tests/support/files.h"
#include "tests/support/harness.h"

#include <cstdio>
#include <cstdlib>
#include <sys/wait.h>

ToolRun RunTool(const std::string& tool, const std::string& args)
{
    std::string err = ScratchFolder() + tool + "_stderr.txt";
    // The redirection of stdout comes first, so that one in `args` wins.
    std::string command = std::string(ZX_TOOLS_DIR "/") + tool + " >/dev/null " + args + " 2>" + err;
    int raw = std::system(command.c_str());
    ToolRun run = {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadFileBytes(err)};
    std::remove(err.c_str());
    return run;
}
