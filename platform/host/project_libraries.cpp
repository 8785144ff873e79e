// The project's libraries as one object the runner loads: this library
// defines nothing of its own and needs (DT_NEEDED) every deliverable and
// the platform stand-ins, so that one dlopen of it brings them all in the
// way the loader brings in a program's libraries at its start (every one
// mapped before any is relocated, since a library may use a sibling's
// functions without naming it). qzhost itself does not need them: its
// supervising process never runs a library's code, and the process it
// forks with fewer mappings costs less to make; the runner loads them
// (runner.h) before anything of the scenario runs.
//
// Workload: loaded once per run, by the runner.
