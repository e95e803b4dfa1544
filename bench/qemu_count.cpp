// A QEMU TCG plugin that counts the guest instructions a thread executes
// between the two counting marks of bench/counting.h. The marks are known by
// their symbols: a block that starts a mark opens or closes the window of the
// thread (QEMU's vCPU) that runs it, and every block run inside a window adds
// its instruction count. Each closed window appends its count, one line each,
// to the file named by the argument out=FILE (or to QEMU's log).
//   qemu-arm -plugin libqemu_count.so,out=counts.txt PROGRAM
// Built for the host; QEMU's plugin API header comes from Debian's qemu
// source package (bench/frame_costs.sh fetches it).
extern "C" {
#include <qemu-plugin.h>
}

#include <cinttypes>
#include <cstdio>
#include <cstring>

// Declared with C linkage by the header.
QEMU_PLUGIN_EXPORT int qemu_plugin_version = QEMU_PLUGIN_VERSION;

namespace {

const char BEGIN_MARK[] = "zx_count_begin";
const char END_MARK[] = "zx_count_end";
enum { MAX_THREADS = 256 };

// A block's role: an ordinary block carries its instruction count.
enum : uint64_t { BEGIN_BLOCK = UINT64_MAX, END_BLOCK = UINT64_MAX - 1 };

struct Window {
    bool open;
    uint64_t instructions;
};

// Each vCPU (a guest thread) touches only its own record.
Window windows[MAX_THREADS];
FILE* out;

void Report(uint64_t instructions)
{
    char line[32];
    std::snprintf(line, sizeof line, "%" PRIu64 "\n", instructions);
    if (out) {
        std::fputs(line, out);
        std::fflush(out);
    } else {
        qemu_plugin_outs(line);
    }
}

void BlockRuns(unsigned int vcpu, void* role)
{
    if (vcpu >= MAX_THREADS)
        return;
    Window& window = windows[vcpu];
    uint64_t value = reinterpret_cast<uintptr_t>(role);
    if (value == BEGIN_BLOCK) {
        window.open = true;
        window.instructions = 0;
    } else if (value == END_BLOCK) {
        if (window.open)
            Report(window.instructions);
        window.open = false;
    } else if (window.open) {
        window.instructions += value;
    }
}

bool IsMark(const char* symbol, const char* mark)
{
    return symbol && std::strcmp(symbol, mark) == 0;
}

void BlockTranslated(qemu_plugin_id_t, qemu_plugin_tb* block)
{
    size_t count = qemu_plugin_tb_n_insns(block);
    if (count == 0)
        return;
    const char* symbol = qemu_plugin_insn_symbol(qemu_plugin_tb_get_insn(block, 0));
    uint64_t role = count;
    if (IsMark(symbol, BEGIN_MARK))
        role = BEGIN_BLOCK;
    else if (IsMark(symbol, END_MARK))
        role = END_BLOCK;
    qemu_plugin_register_vcpu_tb_exec_cb(block, BlockRuns, QEMU_PLUGIN_CB_NO_REGS,
                                         reinterpret_cast<void*>(static_cast<uintptr_t>(role)));
}

void Finish(qemu_plugin_id_t, void*)
{
    if (out)
        std::fclose(out);
    out = nullptr;
}

}  // namespace

extern "C" QEMU_PLUGIN_EXPORT int qemu_plugin_install(qemu_plugin_id_t id, const qemu_info_t*, int argc, char** argv)
{
    for (int i = 0; i < argc; i++) {
        if (std::strncmp(argv[i], "out=", 4) != 0) {
            std::fprintf(stderr, "qemu_count: unknown argument %s\n", argv[i]);
            return 1;
        }
        out = std::fopen(argv[i] + 4, "w");
        if (!out) {
            std::perror(argv[i] + 4);
            return 1;
        }
    }
    qemu_plugin_register_vcpu_tb_trans_cb(id, BlockTranslated);
    qemu_plugin_register_atexit_cb(id, Finish, nullptr);
    return 0;
}
