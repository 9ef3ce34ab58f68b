// One row of the table that `make bench` prints at the end: a figure of the program against its
// reference measured in the same run, the goal, and whether it is met. scripts/run-benchmarks
// gathers every line that starts with "@table|".
#pragma once

#include <cstdio>
#include <string>

// program and reference are the two measurements as written (with their units); ratio is
// program / reference unless the goal says otherwise.
inline void PrintTableRow(const std::string& figure, const std::string& program, const std::string& reference,
                          const std::string& ratio, const std::string& goal, bool met) {
  std::printf("@table|%s|%s|%s|%s|%s|%s\n", figure.c_str(), program.c_str(), reference.c_str(), ratio.c_str(),
              goal.c_str(), met ? "yes" : "NO");
  std::fflush(stdout);
}

// A number as the table writes it: fixed, with the given decimals.
inline std::string Figure(double value, int decimals = 2) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

// A ratio as the table writes it: "2.31x".
inline std::string Ratio(double value) { return Figure(value) + "x"; }
