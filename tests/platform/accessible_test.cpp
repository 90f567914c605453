// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/EngineRig.h"
#include "platform/Accessible.h"
#include "platform/Button.h"
#include "platform/Image.h"

namespace {

using Kind = pf::AccessibleItem::Kind;

// A screen as the game builds them: a drifting background note, a named box
// with a bare number drawn on it, a title, a home button that is only a
// glyph with a spoken name, two answer buttons with their text and a price
// on children and a mark that appears, a locked card whose padlock is a
// control of its own, and a panel that can come over all of it.
struct Screen : EngineRig {
  // Loads the scene and runs one frame, so that note, title and panel are set before a test uses
  // them. The lambda captures this, so a Screen must not be moved or copied while its engine can
  // still load the scene.
  Screen() {
    engine.scenes().Register(0, [this](pf::Engine& e) {
      pf::Object& root = e.CreateRoot("Root", {0, 0, pf::kCanvasW, pf::kCanvasH});
      note = &root.AddChild("Note", {100, 100, 120, 140});
      note->Add<pf::Label>("♫", 80.f);
      // Amount is a sibling of Box, not a child. It only lies within it, x 460 to 730 inside 330
      // to 750, and the two are still expected to read as one: "Gold: 100".
      root.AddChild("Box", {330, 70, 420, 130}).accessibleName = "Gold";
      root.AddChild("Amount", {460, 70, 270, 130}).Add<pf::Label>("100", 80.f);
      title = &root.AddChild("Title", {90, 300, 900, 160}).Add<pf::Label>("Which film?", 70.f);
      pf::Object& home = root.AddChild("Home", {40, 60, 150, 150});
      home.Add<pf::Button>();
      home.accessibleName = "Main menu";
      home.AddChild("Icon", {0, 0, 150, 150}).Add<pf::Label>("⌂", 90.f);
      for (const char* name : {"A", "B"}) {
        // A spans y 900 to 1050 and B 1100 to 1250, so neither covers the other.
        pf::Object& b = root.AddChild(name, {90, name[0] == 'A' ? 900.f : 1100.f, 900, 150});
        b.Add<pf::Image>();
        b.Add<pf::Button>();
        b.AddChild("Text", {30, 10, 840, 130}).Add<pf::Label>(std::string(name) + ")Alien", 60.f);
        b.AddChild("Price", {30, 100, 840, 40}).Add<pf::Label>("25", 30.f);
        pf::Object& mark = b.AddChild("Wrong", {800, 0, 100, 150});
        mark.Add<pf::Label>("✗", 80.f);
        mark.accessibleName = "Wrong";
        mark.SetActive(false);
      }
      pf::Object& card = root.AddChild("Locked", {90, 1400, 430, 340});
      card.Add<pf::Button>().interactable = false;
      card.AddChild("Number", {250, 70, 140, 200}).Add<pf::Label>("2", 130.f);
      // As large as the card and added after its number, so it lies over the card's middle and is
      // the control a reader is expected to reach.
      pf::Object& padlock = card.AddChild("Padlock", {0, 0, 430, 340});
      padlock.Add<pf::Button>();
      padlock.accessibleName = "Level 2, locked";
      // Added last and as large as the canvas, so once active it lies over everything else. It
      // starts inactive, and a test that wants it has to switch it on and run a frame.
      panel = &root.AddChild("Panel", {0, 0, pf::kCanvasW, pf::kCanvasH});
      panel->Add<pf::Image>();
      panel->AddChild("Heading", {130, 530, 820, 170}).Add<pf::Label>("Right!", 90.f);
      panel->AddChild("Next", {240, 1040, 600, 200}).Add<pf::Button>();
      panel->Find("Next")->AddChild("Text", {0, 0, 600, 200}).Add<pf::Label>("Next question", 60.f);
      panel->SetActive(false);
    });
    engine.scenes().Load(0);
    Frames(1);
  }
  // Flattens the items, in reading order, to lines such as "control A: A)Alien 25", with " (off)"
  // at the end of one that can't be used. A failed comparison then prints the whole screen.
  std::vector<std::string> Seen() {
    std::vector<std::string> out;
    for (const pf::AccessibleItem& it : reader.items())
      out.push_back(std::string(it.kind == Kind::Control ? "control " : "text ") + it.object + ": " + it.text +
                    (it.interactable ? "" : " (off)"));
    return out;
  }
  pf::AccessibleScreen reader;
  pf::Object* note = nullptr;
  pf::Label* title = nullptr;
  pf::Object* panel = nullptr;
};

TEST(AccessibleScreen, ControlsAndTextsReadAsDrawnAndAPanelHidesWhatLiesUnderIt) {
  Screen s;
  ASSERT_TRUE(s.reader.Look(s.engine));
  // The drifting note, the glyph on Home and the locked card's "2" have no entry, and neither do
  // the marks, which are still inactive.
  EXPECT_EQ(s.Seen(), (std::vector<std::string>{"text Amount: Gold: 100", "text Title: Which film?",
                                                "control Home: Main menu", "control A: A)Alien 25",
                                                "control B: B)Alien 25", "control Padlock: Level 2, locked"}))
      << "a spoken name stands for a glyph, a control reads all it holds, and a card whose middle is another "
         "control's is reached through that one";
  // Items follow reading order: Amount, Title and Home come first, so A is number 3 and B number
  // 4.
  EXPECT_EQ(s.reader.items()[3].rect, (pf::Rect{90, 900, 900, 150}));
  EXPECT_EQ(s.reader.items()[3].id, s.engine.Find("A")->id());

  s.engine.Find("B")->Find("Wrong")->SetActive(true);
  s.Frames(1);
  ASSERT_TRUE(s.reader.Look(s.engine));
  EXPECT_EQ(s.Seen()[4], "control B: B)Alien 25 Wrong") << "a named mark speaks its name, not its glyph";

  s.panel->SetActive(true);
  s.Frames(1);
  ASSERT_TRUE(s.reader.Look(s.engine));
  // The panel itself has no words or name and is not listed; only its heading and its button are.
  EXPECT_EQ(s.Seen(), (std::vector<std::string>{"text Heading: Right!", "control Next: Next question"}));
}

TEST(AccessibleScreen, ANamedObjectThatHoldsWordsSpeaksForThemAndANamedBoxWithNothingOnItStandsAlone) {
  EngineRig m;
  m.engine.scenes().Register(0, [](pf::Engine& e) {
    pf::Object& root = e.CreateRoot("Root", {0, 0, pf::kCanvasW, pf::kCanvasH});
    pf::Object& card = root.AddChild("Card", {60, 400, 960, 400});
    // The name takes the place of the label's words. The count of two below shows that the label
    // is not read a second time on its own.
    card.accessibleName = "Question 3 of 20";
    card.AddChild("Text", {40, 40, 880, 320}).Add<pf::Label>("Who sang it?", 60.f);
    root.AddChild("Clock", {330, 70, 420, 130}).accessibleName = "Time left";
  });
  m.engine.scenes().Load(0);
  m.Frames(1);
  pf::AccessibleScreen reader;
  ASSERT_TRUE(reader.Look(m.engine));
  ASSERT_EQ(reader.items().size(), 2u);
  EXPECT_EQ(reader.items()[0].text, "Question 3 of 20");
  EXPECT_EQ(reader.items()[1].text, "Time left");
}

TEST(AccessibleScreen, WhatAsksForTheFocusSaysSo) {
  Screen s;
  s.panel->Find("Heading")->accessibleFocus = true;
  s.panel->SetActive(true);
  s.Frames(1);
  ASSERT_TRUE(s.reader.Look(s.engine));
  ASSERT_EQ(s.reader.items().size(), 2u);
  EXPECT_TRUE(s.reader.items()[0].focus);
  EXPECT_FALSE(s.reader.items()[1].focus);
  // Neither text nor place changes here, so the focus flag alone has to make Look return true.
  s.panel->Find("Heading")->accessibleFocus = false;
  s.Frames(1);
  EXPECT_TRUE(s.reader.Look(s.engine)) << "the page must hear of it";
}

// Look returns whether the items differ from those of the look before, so each one also sets the
// baseline for the next step. Dropping a Look or its frame would let two changes pass as one.
TEST(AccessibleScreen, ChangesOnlyWhenWhatAReaderReachesChanges) {
  Screen s;
  ASSERT_TRUE(s.reader.Look(s.engine)) << "the first look always tells";
  for (int i = 0; i < 30; ++i) {
    // After 30 frames the note has gone down 210 pixels and the title has moved 0.03 in all, so
    // the small steps don't add up to a change either.
    s.note->rect.y += 7;                       // a drifting glyph
    s.engine.Find("Title")->rect.x += 0.001f;  // less than a pixel
    s.Frames(1);
    ASSERT_FALSE(s.reader.Look(s.engine)) << "frame " << i;
  }
  s.title->SetText("Which song?");
  s.Frames(1);
  ASSERT_TRUE(s.reader.Look(s.engine));
  EXPECT_EQ(s.reader.items()[1].text, "Which song?");

  s.engine.Find("Home")->accessibleName = "Ana menü";
  s.Frames(1);
  EXPECT_TRUE(s.reader.Look(s.engine)) << "a spoken name that changed";
  s.engine.Find("Locked")->Get<pf::Button>()->interactable = true;
  s.Frames(1);
  EXPECT_TRUE(s.reader.Look(s.engine));
  s.engine.Find("B")->rect.y -= 40;
  s.Frames(1);
  EXPECT_TRUE(s.reader.Look(s.engine)) << "a control that moved";
  s.engine.Find("B")->Destroy();
  s.Frames(1);
  ASSERT_TRUE(s.reader.Look(s.engine));
  // Nothing changed since the line above, so the removal is told once.
  EXPECT_FALSE(s.reader.Look(s.engine));
}

// One letter or digit is enough: "★ 3" passes for its 3, and letters beyond ASCII such as "Ğ"
// count as well. Punctuation alone, as in "!?", does not.
TEST(Readable, WordsAndNumbersNameAControlGlyphsDoNot) {
  for (const char* yes : {"Play", "50:50", "+20", "Türkçe", "Español", "Ğ", "★ 3", "(0/20)", "Çık"})
    EXPECT_TRUE(pf::Readable(yes)) << yes;
  for (const char* no : {"", " ", "♫", "♩", "⌂", "✓", "✗", "→", "!?", "\xE2\x99", "\xF0\x9F\x8E\xB5"})
    EXPECT_FALSE(pf::Readable(no)) << no;
}

}  // namespace
