// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "common/GameRig.h"
#include "game/Online.h"
#include "platform/Label.h"
#include "shell/UILang.h"
#include "texts/textgen/Catalogue.h"

namespace {

using textgen::File;

// A catalogue of three texts that passes every rule; each case below
// breaks one thing in it.
struct Small {
  File pot{"popquiz.pot",
           "msgid \"\"\nmsgstr \"\"\n\n"
           "#. label 600x120 60px\nmsgid \"menu.play\"\nmsgstr \"\"\n\n"
           "#. spoken\nmsgid \"level.locked\"\nmsgstr \"\"\n\n"
           "#. label 600x120 60px\n#. {name}: the player's name, like \"Brave Otter\"\n"
           "msgid \"online.your_name\"\nmsgstr \"\"\n"};
  std::array<File, 4> po;
  Small() {
    // One row for each language in the order of textgen::kLanguages, one column for each key in
    // the order of the template. The French row already has its narrow no-break spaces before "!"
    // and ":", or it would break the spacing rule by itself.
    const char* texts[4][3] = {{"Oyna", "Seviye {1}, kilitli", "Adın: {name}"},
                               {"Play", "Level {1}, locked", "Your name: {name}"},
                               {"Jugar", "Nivel {1}, bloqueado", "Tu nombre: {name}"},
                               {"Jouer\u202f!", "Niveau {1}, verrouillé", "Ton nom\u202f: {name}"}};
    for (int i = 0; i < 4; ++i) {
      std::string code = textgen::kLanguages[std::size_t(i)];
      po[std::size_t(i)] = {code + ".po", std::string(i == 1 ? "" : "# Register: informal\n") +
                                              "msgid \"\"\nmsgstr \"\"\n\"Language: " + code + "\\n\"\n\n" +
                                              "msgid \"menu.play\"\nmsgstr \"" + texts[i][0] + "\"\n\n" +
                                              "msgid \"level.locked\"\nmsgstr \"" + texts[i][1] + "\"\n\n" +
                                              "msgid \"online.your_name\"\nmsgstr \"" + texts[i][2] + "\"\n"};
    }
  }
  // Replaces the first `from` in the file named `file` with `to`.
  Small& Edit(const std::string& file, const std::string& from, const std::string& to) {
    // `file` has to be the path of the template or of one of the four translations; the search
    // picks which of the five to change.
    File* f = file == pot.path ? &pot : nullptr;
    for (File& p : po)
      if (p.path == file) f = &p;
    // The expectation guards the table below: an edit whose `from` no longer occurs fails by name
    // instead of leaving the catalogue unbroken.
    const std::size_t at = f->content.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) f->content.replace(at, from.size(), to);
    return *this;
  }
  // Reads everything anew at each call, so it reflects the edits made up to then.
  std::vector<std::string> Errors() { return textgen::Read(pot, po).errors; }
};

// The baseline for the table of broken catalogues: since the unedited one gives no errors, an
// error there comes from the edit.
TEST(Catalogue, TheSmallOneReadsClean) {
  Small s;
  EXPECT_EQ(s.Errors(), std::vector<std::string>{});
  const textgen::Catalogue c = textgen::Read(s.pot, s.po);
  ASSERT_EQ(c.entries.size(), 3u);
  // Entries keep the template's order and texts the languages' order, so this is "level.locked" in
  // French.
  EXPECT_EQ(c.entries[1].text[3], "Niveau {1}, verrouillé");
  ASSERT_EQ(c.entries[2].named.size(), 1u);
  EXPECT_EQ(c.entries[2].named[0].name, "name");
  // The sample is what stands between the quotes after "like" in the template's note, without the
  // quotes.
  EXPECT_EQ(c.entries[2].named[0].sample, "Brave Otter");
  // A dot and an underscore are both dropped and raise the letter after them.
  EXPECT_EQ(textgen::Identifier("main_menu.spoken"), "kMainMenuSpoken");
}

// One way to break the small catalogue and the error it must raise. `name` also becomes the test's
// name, so it keeps to letters and digits.
struct Broken {
  const char* name;
  std::function<void(Small&)> edit;
  const char* where;  // "file:line"
  const char* rule;   // part of the message
};

// Carries nothing but the parameter; each case builds its own Small, so edits do not pile up.
class CatalogueRefuses : public ::testing::TestWithParam<Broken> {};

TEST_P(CatalogueRefuses, WithTheFileLineAndTheRule) {
  Small s;
  GetParam().edit(s);
  const std::vector<std::string> errors = s.Errors();
  ASSERT_FALSE(errors.empty());
  bool found = false;
  for (const std::string& e : errors)
    found |= e.rfind(GetParam().where, 0) == 0 && e.find(GetParam().rule) != std::string::npos;
  EXPECT_TRUE(found) << errors[0];
}

INSTANTIATE_TEST_SUITE_P(
    Table, CatalogueRefuses,
    ::testing::Values(
        Broken{"MissingInOneLanguage",
               [](Small& s) { s.Edit("es.po", "msgid \"level.locked\"\nmsgstr \"Nivel {1}, bloqueado\"\n", ""); },
               "es.po:0:", "\"level.locked\" is missing"},
        Broken{"NotInTheTemplate", [](Small& s) { s.Edit("tr.po", "msgid \"menu.play\"", "msgid \"menu.plya\""); },
               "tr.po:6:", "not in the template"},
        Broken{"Empty", [](Small& s) { s.Edit("fr.po", "\"Jouer\u202f!\"", "\"\""); }, "fr.po:6:", "has no fr text"},
        Broken{"FrenchPlainSpace", [](Small& s) { s.Edit("fr.po", "Jouer\u202f!", "Jouer !"); },
               "fr.po:6:", "before \"!\" in French"},
        Broken{"FrenchGuillemets", [](Small& s) { s.Edit("fr.po", "Jouer\u202f!", "« Jouer\u202f»"); },
               "fr.po:6:", "after « in French"},
        Broken{"FrenchVous", [](Small& s) { s.Edit("fr.po", "Jouer\u202f!", "Choisissez"); },
               "fr.po:6:", "\"choisissez\" speaks to the player as \"vous\""},
        Broken{"FrenchVotre", [](Small& s) { s.Edit("fr.po", "Niveau {1}", "Votre niveau {1}"); },
               "fr.po:9:", "\"votre\""},
        Broken{"TurkishSiz", [](Small& s) { s.Edit("tr.po", "Oyna", "Dil seçin"); },
               "tr.po:6:", "\"seçin\" speaks to the player as \"siz\""},
        Broken{"TurkishPoliteY", [](Small& s) { s.Edit("tr.po", "Oyna", "Oynayın"); }, "tr.po:6:", "\"oynayın\""},
        Broken{"SpanishUsted", [](Small& s) { s.Edit("es.po", "Jugar", "Elija"); }, "es.po:6:", "\"usted\""},
        Broken{"TooLong",
               [](Small& s) {
                 // Only the text grows; the box stays 600x120, so the error belongs to the English
                 // file and cites the key's line there.
                 s.Edit("en.po", "\"Play\"", "\"Play every question of this level once again from the start\"");
               },
               "en.po:5:", "does not fit its 600x120 label at 60px"},
        Broken{"PlaceholderDropped", [](Small& s) { s.Edit("es.po", "Nivel {1}", "Nivel"); },
               "es.po:9:", "keep the placeholders of the English text"},
        Broken{"NamedNotInTheTemplate", [](Small& s) { s.Edit("es.po", "{name}", "{nombre}"); },
               "es.po:12:", "{nombre} is not a placeholder of this text; the template gives {name}"},
        Broken{"NamedDropped", [](Small& s) { s.Edit("fr.po", "Ton nom\u202f: {name}", "Ton nom"); },
               "fr.po:12:", "keep the template's placeholders, {name}, each once"},
        Broken{"NamedTwice", [](Small& s) { s.Edit("en.po", "Your name: {name}", "{name}: {name}"); },
               "en.po:11:", "keep the template's placeholders, {name}, each once"},
        Broken{"NamedNoteBroken", [](Small& s) { s.Edit("popquiz.pot", "#. {name}:", "#. {Name}:"); },
               "popquiz.pot:14:", "a placeholder's note reads"},
        Broken{"MeasuredWithTheSample",
               [](Small& s) {
                 // The translations are untouched here. They stop fitting because the sample is
                 // put in for {name} before measuring, and so the error points to a translation,
                 // not to the note that grew.
                 s.Edit("popquiz.pot", "like \"Brave Otter\"",
                        "like \"Brave Otter of the Northern Lakes and the Southern Seas Beyond the Hills\"");
               },
               "tr.po:12:", "does not fit its 600x120 label"},
        Broken{"LocativeOutsideTurkish", [](Small& s) { s.Edit("en.po", "Level {1}", "Level {1:loc}"); },
               "en.po:8:", "the Turkish locative"},
        Broken{"BadEscape", [](Small& s) { s.Edit("en.po", "\"Play\"", "\"Pl\\ay\""); }, "en.po:6:", "unknown escape"},
        Broken{"Fuzzy", [](Small& s) { s.Edit("tr.po", "msgid \"menu.play\"", "#, fuzzy\nmsgid \"menu.play\""); },
               "tr.po:6:", "fuzzy"},
        Broken{"NoRegisterNote", [](Small& s) { s.Edit("fr.po", "# Register: informal\n", ""); },
               "fr.po:1:", "which register"},
        Broken{"WrongLanguageHeader", [](Small& s) { s.Edit("es.po", "Language: es", "Language: fr"); },
               "es.po:", "Language: es"},
        Broken{"NowhereShown", [](Small& s) { s.Edit("popquiz.pot", "#. spoken\n", ""); },
               "popquiz.pot:", "say where \"level.locked\" is shown"},
        Broken{"TwiceInTheTemplate",
               [](Small& s) {
                 // The second "#. spoken" keeps "level.locked" placed after the insertion, so the
                 // repeated key is the one thing wrong.
                 s.Edit("popquiz.pot", "#. spoken\n", "#. spoken\nmsgid \"menu.play\"\nmsgstr \"\"\n\n#. spoken\n");
               },
               "popquiz.pot:", "in the template twice"}),
    [](const ::testing::TestParamInfo<Broken>& i) { return std::string(i.param.name); });

// Hands the template back through `pot` and returns the translations in the order Read expects,
// which is the order of the language indexes. A file that cannot be opened comes back empty, and
// Read then reports errors for it.
std::array<File, 4> ShippedPo(File& pot) {
  auto read = [](const std::string& name) {
    std::ifstream in(std::string(POPQUIZ_SOURCE_DIR) + "/texts/" + name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return File{name, ss.str()};
  };
  pot = read("popquiz.pot");
  return {read("tr.po"), read("en.po"), read("es.po"), read("fr.po")};
}

// The boxes the build measures are the labels the screens draw: every
// label whose text comes from the catalogue stands in one of its key's
// boxes, at its size.
TEST(Catalogue, TheLabelsOfEveryScreenAreTheBoxesItMeasures) {
  File pot;
  const std::array<File, 4> po = ShippedPo(pot);
  const textgen::Catalogue c = textgen::Read(pot, po);
  // Checked first, since an entry with a faulty label note lacks that box, and the walk below
  // would then blame the screen.
  ASSERT_EQ(c.errors, std::vector<std::string>{});
  GameRig o;
  o.store->Set("acikLeveller", 8);
  o.store->Set("level", 1);
  o.StartWithLanguage();
  int checked = 0;
  for (int sahne : scene::kAll) {
    o.engine.scenes().Load(sahne);
    o.Step();
    for (pf::Object* ob : o.engine.ActiveObjects()) {
      auto* u = ob->Get<UILang>();
      auto* l = ob->Get<pf::Label>();
      // Only an object with both a label and a keyed UILang takes its text from the catalogue; the
      // others have no box to compare with.
      if (!u || !l || u->key.empty()) continue;
      auto e = std::find_if(c.entries.begin(), c.entries.end(), [&](auto& x) { return x.key == u->key; });
      ASSERT_NE(e, c.entries.end()) << u->key;
      const bool boxed = std::any_of(e->boxes.begin(), e->boxes.end(), [&](const textgen::Box& b) {
        // Sizes are compared exactly and the title flag counts too, so a label changed on a screen
        // fails until the template's note says the same. One matching box is enough, as a key may
        // be shown in several places.
        return b.w == ob->rect.w && b.h == ob->rect.h && b.size == l->size && b.title == l->title;
      });
      EXPECT_TRUE(boxed) << ob->Path() << " (" << u->key << ") is " << ob->rect.w << "x" << ob->rect.h << " at "
                         << l->size << "px" << (l->title ? " as a title" : "")
                         << ", which the template does not measure";
      ++checked;
    }
  }
  // Without a floor, a walk that met no keyed labels would pass having compared nothing.
  EXPECT_GT(checked, 30) << "the walk saw the screens";
}

// The online client takes its words from the catalogue by name; they speak in
// the catalogue's voice all the same, and name a level as the game does.
TEST(Catalogue, TheOnlineClientsTextsKeepTheRegisterToo) {
  for (int lang = 0; lang < 4; ++lang) {
    const std::string code = textgen::kLanguages[std::size_t(lang)];
    for (const std::string& text : online::AllTexts(code)) {
      EXPECT_EQ(textgen::RegisterFault(text, lang), "") << code << ": \"" << text << "\"";
      if (lang == 0) {
        // The search is case-sensitive and looks inside longer words as well, so "levels" would
        // fail too.
        EXPECT_EQ(text.find("level"), std::string::npos) << "Turkish says \"seviye\": " << text;
      }
    }
  }
  // Proves that the checker can fail at all: if it returned nothing for every text, the loop above
  // would pass unnoticed.
  EXPECT_NE(textgen::RegisterFault("Choisissez", 3), "") << "the check itself";
}

}  // namespace
