// The two ends of the console, tones and the clock.
#include "console/console.h"

#include <csignal>
#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace {

constexpr int beep_frequency = 800;
constexpr int beep_ticks = 4; // about a quarter of a second
constexpr int seconds_per_day = 24 * 3600;

struct ClockReading {
    int year, month, day, hour, minute, second;
};

// The script's date for a count of days since 01-01-2027.
ClockReading script_date(long days) {
    // Civil date from a day count (days since 1970-01-01), proleptic Gregorian.
    long z = days + 20819 + 719468; // 2027-01-01 is day 20819 after 1970-01-01
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const long day_of_era = z - era * 146097;
    const long year_of_era =
        (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
    const long day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
    const long month_index = (5 * day_of_year + 2) / 153;
    const int day = static_cast<int>(day_of_year - (153 * month_index + 2) / 5 + 1);
    const int month = static_cast<int>(month_index < 10 ? month_index + 3 : month_index - 9);
    const int year = static_cast<int>(year_of_era + era * 400 + (month <= 2 ? 1 : 0));
    return {year, month, day, 0, 0, 0};
}

// Reads the clock: the script's, which moves on by its step at every
// reading, or the machine's local time.
ClockReading read_clock(Console& console) {
    if (console.scripted) {
        const auto seconds = static_cast<long>(console.script.clock_seconds);
        console.script.clock_seconds += console.script.clock_step;
        const long days = seconds >= 0 ? seconds / seconds_per_day
                                       : (seconds - seconds_per_day + 1) / seconds_per_day;
        const long in_day = seconds - days * seconds_per_day;
        ClockReading reading = script_date(days);
        reading.hour = static_cast<int>(in_day / 3600);
        reading.minute = static_cast<int>(in_day / 60 % 60);
        reading.second = static_cast<int>(in_day % 60);
        return reading;
    }
    draw_changes(console); // loops that watch the clock show what they wrote
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
            local.tm_hour,        local.tm_min,     local.tm_sec};
}

} // namespace

// A console whose keys come from a list of key names, for tests.
Console scripted_console(const std::vector<std::string>& key_names, bool colour_adapter) {
    Console console;
    console.scripted = true;
    console.script.keys = script_keys(key_names);
    set_up_machine(console, colour_adapter);
    return console;
}

// The adapters present, the active one and the equipment byte that says so.
void set_up_machine(Console& console, bool colour_present) {
    console.colour_present = colour_present;
    console.adapter = colour_present ? Adapter::colour : Adapter::monochrome;
    console.equipment_byte = colour_present ? 0x20 : 0x30;
}

// Says why the terminal cannot serve in one line.
std::optional<Console> terminal_console_for(const char* program) {
    try {
        return terminal_console();
    } catch (const TerminalUnfit& unfit) {
        std::fprintf(stderr, "%s: %s\n", program, unfit.what());
        return std::nullopt;
    }
}

// Ends the process as the signal would have ended it.
void end_with_signal(int signal_number) {
    std::signal(signal_number, SIG_DFL);
    std::raise(signal_number);
    _exit(128 + signal_number);
}

// Draws what changed on the terminal; the script end shows nothing.
void show_screen(Console& console) {
    if (!console.scripted) {
        draw_changes(console);
    }
}

// A short 800 Hz tone.
void beep(Console& console) {
    sound(console, beep_frequency, beep_ticks);
}

// A tone of a frequency (37 Hz or more) for a number of clock ticks.
void sound(Console& console, int frequency, int ticks) {
    if (frequency < 37 || frequency > 32767 || ticks < 0 || ticks > 65535) {
        throw RunError(RunErrorNumber::illegal_function_call, console.error_location);
    }
    if (console.scripted) {
        console.script.tones.push_back(Tone{frequency, ticks});
    } else if (ticks > 0) {
        terminal_tone(console, ticks);
    }
}

// The time of day as "hh:mm:ss".
std::string time_text(Console& console) {
    const ClockReading now = read_clock(console);
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", now.hour, now.minute, now.second);
    return text;
}

// The date as "mm-dd-yyyy".
std::string date_text(Console& console) {
    const ClockReading now = read_clock(console);
    char text[16];
    std::snprintf(text, sizeof text, "%02d-%02d-%04d", now.month, now.day, now.year);
    return text;
}

// A pause in the terminal's time or in the script's. A signal cuts the
// pause short and ends the run here, not at the next key read.
void sleep_seconds(Console& console, double seconds) {
    if (console.scripted) {
        console.script.clock_seconds += seconds;
        return;
    }
    terminal_pause(console, seconds);
    throw_if_end_requested();
}
