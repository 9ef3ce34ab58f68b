// The store under real processes: a writer killed at any moment loses no score it reported
// written and leaves a sound database, and copies writing at once lose nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/TempFolder.h"
#include "tests/support/ToolProcess.h"

namespace {

// A developer's run takes a sample; CI's sanitizer pass sets BLINKSHOT_STRESS=full and runs the
// whole load once. BLINKSHOT_STRESS_SEED repeats a run whose seed a failure printed.
bool FullStress() {
  const char* stress = std::getenv("BLINKSHOT_STRESS");
  return stress != nullptr && std::string(stress) == "full";
}

unsigned StressSeed() {
  const char* seed = std::getenv("BLINKSHOT_STRESS_SEED");
  return seed != nullptr ? static_cast<unsigned>(std::strtoul(seed, nullptr, 10)) : std::random_device()();
}

// "NAME VALUE" lines as a map; every line must have that form.
void AddScores(const std::vector<std::string>& lines, std::map<std::string, std::string>& scores) {
  for (const std::string& line : lines) {
    const std::size_t space = line.find(' ');
    ASSERT_NE(space, std::string::npos) << line;
    scores[line.substr(0, space)] = line.substr(space + 1);
  }
}

// The scores in the store after SQLite's own integrity check has passed.
std::map<std::string, std::string> CheckedScores(const std::string& store) {
  const TToolResult check = RunTool("ScoreWriter", {"check", store});
  std::map<std::string, std::string> scores;
  EXPECT_EQ(check.ExitCode, 0);
  EXPECT_FALSE(check.Lines.empty());
  if (check.ExitCode != 0 || check.Lines.empty()) return scores;
  EXPECT_EQ(check.Lines.front(), "ok");
  AddScores({check.Lines.begin() + 1, check.Lines.end()}, scores);
  return scores;
}

// Every score the writer reported must be there with its value; the store may hold one more,
// written just before the kill and never reported.
void ExpectAllStored(const std::map<std::string, std::string>& reported, const std::map<std::string, std::string>& stored) {
  for (const auto& [name, value] : reported) {
    const auto found = stored.find(name);
    ASSERT_NE(found, stored.end()) << name;
    EXPECT_EQ(found->second, value) << name;
  }
}

TEST(TRegistryReliability, AWriterKilledAtRandomMomentsLosesNoReportedScore) {
  const int Kills = FullStress() ? 200 : 40;
  const unsigned seed = StressSeed();
  std::printf("seed %u (BLINKSHOT_STRESS_SEED repeats it)\n", seed);
  RecordProperty("seed", std::to_string(seed));
  std::mt19937 random(seed);
  // A writer's start-up and one score take a few milliseconds here; waiting for up to three
  // reported scores and then up to 4 ms more spreads the kills over opening, writing and
  // closing, and over the first start that creates the store.
  std::uniform_int_distribution<int> scoresBeforeKill(0, 3);
  std::uniform_int_distribution<int> delayUs(0, 4000);

  TTempFolder folder;
  const std::string store = folder.Path() + "/registry.db";
  std::map<std::string, std::string> reported;
  const auto start = std::chrono::steady_clock::now();
  for (int kill = 0; kill < Kills; ++kill) {
    TToolProcess writer("ScoreWriter", {"write", store, std::to_string(kill), "0"});
    std::vector<std::string> lines;
    std::string line;
    for (int wait = scoresBeforeKill(random); wait > 0 && writer.ReadLine(line); --wait) lines.push_back(line);
    std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
    ASSERT_EQ(writer.Kill(), 128 + SIGKILL) << "the writer ended by itself";
    // What the writer managed to report before it died is still in the pipe.
    for (const std::string& rest : writer.ReadLines()) lines.push_back(rest);
    AddScores(lines, reported);
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  const auto stored = CheckedScores(store);
  ExpectAllStored(reported, stored);
  std::printf("%d kills in %.1f s; %zu scores reported, %zu stored\n", Kills, seconds, reported.size(), stored.size());
  EXPECT_GE(stored.size(), reported.size());
  EXPECT_LE(stored.size(), reported.size() + Kills);
}

TEST(TRegistryReliability, CopiesWritingAtOnceLoseNothing) {
  constexpr int Writers = 4;
  const int ScoresEach = FullStress() ? 500 : 100;
  TTempFolder folder;
  const std::string store = folder.Path() + "/registry.db";
  const auto start = std::chrono::steady_clock::now();
  std::vector<std::unique_ptr<TToolProcess>> writers;
  for (int writer = 0; writer < Writers; ++writer) {
    writers.push_back(std::make_unique<TToolProcess>(
        "ScoreWriter", std::vector<std::string>{"write", store, std::to_string(writer), std::to_string(ScoresEach)}));
  }
  std::map<std::string, std::string> reported;
  for (auto& writer : writers) {
    AddScores(writer->ReadLines(), reported);
    EXPECT_EQ(writer->Wait(), 0);
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  const auto stored = CheckedScores(store);
  std::printf("%d writers, %zu scores reported in %.1f s, %zu stored\n", Writers, reported.size(), seconds, stored.size());
  EXPECT_EQ(reported.size(), static_cast<std::size_t>(Writers * ScoresEach));
  EXPECT_EQ(stored, reported);
}

}  // namespace
