// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "platform/Services.h"
#include "platform/headless/HeadlessBackend.h"

namespace {

// Five pushes into room for three lose "l1" and "l2". Copy leaves the lines in place, so Take
// still returns the same list. Take then starts its count of losses afresh, while Copy goes on
// counting from the beginning: it still reports 2 after everything has been taken.
TEST(RecentLines, KeepTheNewestAndSayHowManyWentBeforeThem) {
  pf::RecentLines r(3, "lines");
  for (int i = 1; i <= 5; ++i) r.Push("l" + std::to_string(i));
  EXPECT_EQ(r.kept().size(), 3u);
  EXPECT_EQ(r.Copy(), (std::vector<std::string>{"… 2 earlier lines dropped", "l3", "l4", "l5"}));
  EXPECT_EQ(r.Take(), (std::vector<std::string>{"… 2 earlier lines dropped", "l3", "l4", "l5"}));
  EXPECT_TRUE(r.Take().empty()) << "taken is gone, and so is the notice";
  r.Push("l6");
  EXPECT_EQ(r.Take(), std::vector<std::string>{"l6"});
  r.Push("l7");
  EXPECT_EQ(r.Copy(), (std::vector<std::string>{"… 2 earlier lines dropped", "l7"})) << "a copy counts every loss";
}

// A day of a desktop game, which no driver reads.
TEST(RecentLines, TheLogClipsAndLinksOfALongSessionStayBounded) {
  pf::HeadlessBackend backend;
  pf::DebugLog log;
  pf::Audio audio(backend);
  pf::App app;
  pf::Clip click{"tik", 100, std::vector<short>(10)};  // a tenth of a second
  // 1000 samples at 100 a second make ten seconds.
  pf::Clip tune{"muzik", 100, std::vector<short>(1000)};
  const std::size_t n = 100000;
  // i also serves as the time in seconds, so each short click is long over when the next begins.
  for (std::size_t i = 0; i < n; ++i) {
    log.Write("line " + std::to_string(i));
    audio.Play(click, false, double(i));
    // A loop does not end by itself, so the thousand started here would pile up if nothing limited
    // how many play at once.
    if (i % 100 == 0) audio.Play(tune, true, double(i));  // a loop started again and again
    app.OpenLink("https://example.org/" + std::to_string(i));
  }
  EXPECT_EQ(log.lines().size(), pf::DebugLog::kKeptLines);
  EXPECT_EQ(audio.played().size(), pf::Audio::kKeptClips);
  EXPECT_LE(audio.Playing(double(n)).size(), pf::Audio::kMostPlaying);
  // links() includes the notice about dropped entries, hence the one extra; lines() and played()
  // above hold the kept entries alone.
  EXPECT_EQ(app.links().size(), pf::App::kKeptLinks + 1);

  std::vector<std::string> lines = log.Take();
  ASSERT_EQ(lines.size(), pf::DebugLog::kKeptLines + 1);
  EXPECT_EQ(lines.front(), "… " + std::to_string(n - pf::DebugLog::kKeptLines) + " earlier lines dropped");
  EXPECT_EQ(lines.back(), "line " + std::to_string(n - 1));
  std::vector<std::string> played = audio.TakePlayed();
  // There were n clicks and n / 100 loops, 101000 plays in all. The last i, 99999, is no multiple
  // of 100, so the final entry is the click.
  EXPECT_EQ(played.front(), "… " + std::to_string(n + n / 100 - pf::Audio::kKeptClips) + " earlier clips dropped");
  EXPECT_EQ(played.back(), "tik");
  EXPECT_EQ(app.links().back(), "https://example.org/" + std::to_string(n - 1));
}

}  // namespace
