// The printer: the printed listing goes, byte for byte, to the system's print
// spooler (lp, or lpr where there is no lp) as one raw job.
#pragma once

#include <string>
#include <sys/types.h>

struct Spooler {
    std::string path; // the spooler program found on PATH, "" when none
    bool is_lp = false;
};

// Finds lp, or else lpr, on PATH.
Spooler find_spooler();

// Starts a raw print job; returns the socket to write it to (with
// MSG_NOSIGNAL), or -1.
int start_print_job(const Spooler& spooler, pid_t& job);

// Waits for the spooler to take the job; "" when it did, else the reason.
std::string finish_print_job(pid_t job);
