// Fuzz target of the privilege definition file reader: each input becomes
// PRVDEF.SYS in a temporary home directory and goes through a whole run of
// the generator (both passes, the writer and the log). The run must end
// with a message code, never crash or hang, and leave no work file (nor a
// log under its work-file name) behind.
//
// Workload: inputs of a few kilobytes; one run per input.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "qzprvgen/prv.h"
#include "qzprvgen/prvsys.h"

namespace {

std::filesystem::path home;

void setup()
{
    char tmpl[] = "/tmp/qzprvfuzzXXXXXX";
    if (mkdtemp(tmpl) == nullptr) std::abort();
    home = std::filesystem::path(tmpl) / "QZHOME";
    std::filesystem::create_directory(home);
    prvsys::map_drive('F', tmpl);
    setenv("QZVOL", "F", 1);
    const int devnull = ::open("/dev/null", O_WRONLY);
    if (devnull >= 0) ::dup2(devnull, 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool ready = (setup(), true);
    (void)ready;
    {
        std::ofstream out(home / "PRVDEF.SYS", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    std::filesystem::remove(home / "PRPRPRPR.PR4");
    char prog[] = "qzprvgen", lang[] = "-LANG_E", list[] = "-LIST2";
    char* argv[] = {prog, lang, list, nullptr};
    C_prv_cvinit();
    C_prv_cvinit2(3, argv);
    C_prv_msgini();
    const int rc = C_prv_cvmain();
    if (rc != 0 && (rc < 100 || rc > 799)) std::abort();
    for (const auto& e : std::filesystem::directory_iterator(home))
        if (e.path().extension() == ".XXX" || (e.path().extension() == ".LOG" && e.path().filename() != "PRVDEF.LOG"))
            std::abort();
    return 0;
}
