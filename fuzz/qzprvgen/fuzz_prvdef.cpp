// Fuzz target of the privilege definition file reader: each input becomes
// PRVDEF.SYS in a temporary home directory and goes through a whole run of
// the generator (both passes, the writer and the log). The run must end
// with a message code, never crash or hang, and leave no work file (nor a
// log under its work-file name) behind.
//
// Workload: inputs of a few kilobytes; one run per input.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "fuzz_prv_home.h"
#include "qzprvgen/prv.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::filesystem::path& home = qz::fuzz::prv_home();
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
