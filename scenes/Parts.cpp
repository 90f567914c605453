// SPDX-License-Identifier: MIT
#include "scenes/Parts.h"

#include "Texts.h"
#include "platform/AudioSource.h"
#include "platform/Camera.h"
#include "platform/Image.h"
#include "platform/LabelGroup.h"
#include "progress/GoldLabel.h"
#include "progress/Player.h"
#include "quiz/CevapBtn.h"
#include "quiz/QuizRun.h"
#include "rules/Rules.h"
#include "services/Odullu.h"
#include "shell/Announcer.h"
#include "shell/DontDestroy.h"
#include "shell/Drift.h"
#include "shell/Kamera.h"
#include "shell/KeyControls.h"
#include "shell/MenuKontrol.h"
#include "shell/MusicButton.h"
#include "shell/MusicPlayer.h"
#include "shell/Notice.h"
#include "shell/SpokenName.h"
#include "shell/UILang.h"

namespace parts {

// Assembles the pieces that screens are made of: object trees with images, labels, buttons and
// sounds. Screen is the usual start: it makes the backdrop, the root, the menu controller and the
// top bar in that order and returns references for the builder to wire further. Components hold
// plain pointers to one another and to the player, so what they point at must outlive them.
// Panels, answer marks and notice boxes are built hidden. The place for notices is state shared
// through the engine, and it has to be set before a notice box is made, because the box reads it
// once.
pf::Object& Root(const Kit& k, const char* name) {
  auto& kok = k.engine.CreateRoot(name, {0, 0, pf::kCanvasW, pf::kCanvasH});
  kok.sceneRoot = true;
  return kok;
}

// The English words are just the starting value. UILang on the same object gets the whole text and
// the player, so that the label can follow the player's language.
pf::Label& TextLabel(const Kit& k, pf::Object& parent, const char* name, pf::Rect r, float size, const Text& m,
                     pf::Color c) {
  auto& o = parent.AddChild(name, r);
  auto& l = o.Add<pf::Label>(m.en, size, c);
  // This points at the player itself and not at the kit, so it stays valid when the kit that was
  // passed in is gone.
  o.Add<UILang>(m).player = &k.player;
  return l;
}

// The label is inset by 24 at the sides and 8 above and below: a 740 by 260 button gets a 692 by
// 244 label.
ButtonParts TextButton(const Kit& k, pf::Object& parent, const char* name, pf::Rect r, const pf::Sprite& sprite,
                       const Text& m, float size) {
  auto& o = parent.AddChild(name, r);
  o.Add<pf::Image>(colour::kWhite, &sprite);
  auto& b = o.Add<pf::Button>();
  return {o, b, TextLabel(k, o, "Yazi", {24, 8, r.w - 48, r.h - 16}, size, m)};
}

namespace {

void Music(pf::Engine& e, Assets& v) {
  auto& o = e.CreateRoot("Muzik", {}, -20);
  o.tag = "Music";
  o.Add<DontDestroy>();
  // The source starts without a clip; the player component below gets both the source and the
  // sounds to choose from.
  auto& kaynak = o.Add<pf::AudioSource>(nullptr, true, false);
  auto& calar = o.Add<MusicPlayer>();
  calar.source = &kaynak;
  calar.sounds = &v.sounds;
}

void Background(pf::Engine& e, Assets& v) {
  auto& o = e.CreateRoot("ArkaPlan", {0, 0, pf::kCanvasW, pf::kCanvasH}, -10);
  o.tag = "Animasyon";
  o.Add<Animasyon>();
  // Static, because the image is given the sprite's address and the sprite has to exist after this
  // function returns.
  static const pf::Sprite gok = {"gok", pf::Sprite::Shape::RoundRect, colour::kSkyTop, colour::kSkyBottom, {}, 0, 0};
  auto& zemin = o.AddChild("Zemin", {0, 0, pf::kCanvasW, pf::kCanvasH});
  zemin.Add<pf::Image>(colour::kWhite, &gok).raycastTarget = false;
  auto& suzen = o.AddChild("Suzenler", {0, 0, pf::kCanvasW, pf::kCanvasH});
  suzen.Add<Drift>();
  const char* notalar[] = {"♪", "♫", "♬", "♩"};
  for (int i = 0; i < 10; ++i) {
    // The scatter is computed and not random, so the background looks the same on each screen. For
    // i = 3, x is 1191 % 980 = 211 and y is 2193 % 1900 = 293.
    float x = float((i * 397) % 980), y = float((i * 731) % 1900);
    if (i % 2 == 0) {
      // The reels come in three sizes, 110, 150 and 190, chosen by i % 3.
      float d = 110.f + float(i % 3) * 40.f;
      auto& makara = suzen.AddChild("Makara" + std::to_string(i), {x, y, d, d});
      makara.Add<pf::Image>(pf::Color{1, 1, 1, 0.07f}, &v.ring).raycastTarget = false;
      for (int k = 0; k < 4; ++k) {
        // Four holes in a two by two grid: bit 0 of k picks the column and bit 1 the row. A hole
        // is 0.2 of the reel wide, so the second one ends at 0.58 + 0.2 = 0.78 and leaves the same
        // 0.22 margin as the first.
        float hx = (k % 2 ? 0.58f : 0.22f) * d, hy = (k / 2 ? 0.58f : 0.22f) * d;
        makara.AddChild("Delik", {hx, hy, d * 0.2f, d * 0.2f})
            .Add<pf::Image>(pf::Color{1, 1, 1, 0.06f}, &v.circle)
            .raycastTarget = false;
      }
    } else {
      auto& nota = suzen.AddChild("Nota" + std::to_string(i), {x, y, 120, 140});
      nota.Add<pf::Label>(notalar[i % 4], 110.f, pf::Color{1, 1, 1, 0.09f});
    }
  }
}

}  // namespace

void Backdrop(const Kit& k) {
  Music(k.engine, k.assets);
  Background(k.engine, k.assets);
  auto& cam = k.engine.CreateRoot("Main Camera");
  cam.Add<pf::Camera>();
  cam.Add<Kamera>();
}

MenuKontrol& Menu(const Kit& k, pf::Object& root) {
  auto& o = root.AddChild("MenuKontrol");
  // The click source sits on the controller's own object, so the pointer in _ses refers to a
  // neighbour that belongs to the same object.
  auto& tik = o.Add<pf::AudioSource>(&k.assets.sounds.click);
  auto& m = o.Add<MenuKontrol>();
  m.player = &k.player;
  m._ses = &tik;
  m.moreGamesLink = k.assets.moreGamesLink;
  return m;
}

PanelParts Panel(const Kit& k, pf::Object& kok, const char* ad, const Text& baslik, pf::Color renk) {
  auto& p = kok.AddChild(ad, {0, 0, pf::kCanvasW, pf::kCanvasH});
  // Unlike the decorative images, this one keeps its default raycastTarget; that is what stops
  // taps from reaching the screen beneath.
  p.Add<pf::Image>(pf::Color{0.02f, 0.02f, 0.08f, 0.72f});
  auto& kart = p.AddChild("Kart", {90, 480, 900, 900});
  kart.Add<pf::Image>(colour::kWhite, &k.assets.panel);
  // One line when it can keep most of its size ("Nivel completado"), and
  // room for two when it cannot ("Mauvaise réponse !").
  auto& title = TextLabel(k, kart, "Baslik", {40, 30, 820, 265}, 104, baslik, renk);
  // The title's box ends at 30 + 265 = 295, just above the score at 300, so a title on two lines
  // still clears it.
  title.title = true;
  auto& score = kart.AddChild("Skor", {40, 300, 820, 120}).Add<pf::Label>("", 84.f, colour::kWhite);
  // Hidden once its own parts are in place; callers may go on adding children to the card while it
  // is inactive.
  p.SetActive(false);
  return {p, kart, title, score};
}

namespace {

// A mark takes the last 100 units of a 960 wide answer button, from 860 on, where the option's
// label ends.
pf::Object& Mark(const Kit& k, pf::Object& button, std::string_view name, std::string_view mark, const Text& spoken,
                 float height, Announcer& speaker) {
  auto& o = button.AddChild(std::string(name), {860, 0, 100, height});
  o.Add<pf::Label>(std::string(mark), 84.f, colour::kWhite);
  o.Add<SpokenName>(spoken).player = &k.player;
  // Hidden before it is handed to the speaker, so that the watching starts from the hidden state.
  o.SetActive(false);
  speaker.Watch(o);
  return o;
}

}  // namespace

// Expects a fresh run, since the parts are appended to its list and nothing is cleared. Index has
// to give 0 to 3: it sets the row and picks the two keys. With top 520, step 170 and height 150
// the buttons start at 520, 690, 860 and 1030, with gaps of 20.
void AnswerButtons(const Kit& k, pf::Object& parent, QuizRun& run, float top, float step, float height,
                   KeyControls& keys, Announcer& speaker) {
  const Assets& v = k.assets;
  run.player = &k.player;
  // The colours are set before the loop because the button images below start out in
  // run.normalRenk.
  run.dogruRenk = colour::kRight;
  run.yanlisRenk = colour::kWrong;
  run.normalRenk = colour::kIdle;
  run.butonBg = &v.answerButton;
  auto& ayniBoy = parent.Add<pf::LabelGroup>();
  const pf::Key rakamlar[] = {pf::Key::Num1, pf::Key::Num2, pf::Key::Num3, pf::Key::Num4};
  const pf::Key harfler[] = {pf::Key::A, pf::Key::B, pf::Key::C, pf::Key::D};
  for (HangiBtn harf : kHangiButonlar) {
    auto& b = parent.AddChild(std::string(Letter(harf)), {60, top + float(Index(harf)) * step, 960, height});
    // Rounded like the picture, so a tinted button keeps its shape.
    AnswerButton parts;
    parts.image = &b.Add<pf::Image>(run.normalRenk, &v.answerButton, v.answerButton.radius);
    parts.button = &b.Add<pf::Button>();
    // Even margins leave the marks room at the right without pulling the
    // option off the middle.
    parts.label = &b.AddChild("Yazi", {100, 10, 760, height - 20}).Add<pf::Label>("", 60.f, colour::kWhite);
    // The group collects the four option labels, which is how they come to share one size.
    ayniBoy.labels.push_back(parts.label);
    parts.right = &Mark(k, b, kRightMarkName, kRightMark, texts::kMarkRight, height, speaker);
    parts.wrong = &Mark(k, b, kWrongMarkName, kWrongMark, texts::kMarkWrong, height, speaker);
    // The component tells the run which letter was pressed, so the run needs no knowledge of the
    // button's place on the screen.
    auto& cb = b.Add<CevapBtn>();
    cb.run = &run;
    cb.hangiButon = harf;
    run.cevapButonlari.push_back(parts);
    keys.Press(rakamlar[Index(harf)], {&b});
    keys.Press(harfler[Index(harf)], {&b});
  }
}

void Price(pf::Object& button, pf::Rect r, const std::string& text) {
  auto& f = button.AddChild("Fiyat", r);
  // A radius of half the height gives the strip round ends, and without raycastTarget a tap on the
  // price still lands on the button.
  f.Add<pf::Image>(colour::kPriceGround, nullptr, r.h / 2).raycastTarget = false;
  f.Add<pf::Label>(text, 54.f, colour::kGold);
}

ScreenParts Screen(const Kit& k, const char* name, bool ev) {
  Backdrop(k);
  pf::Object& root = Root(k, name);
  MenuKontrol& menu = Menu(k, root);
  return {root, menu, TopBar(k, root, menu, ev).keys};
}

Announcer& Speaker(pf::Object& root) { return root.AddChild("Duyurucu").Add<Announcer>(); }

namespace {
// Only the width and height count here; NoticeBox centres the text itself. In a place of 900 by
// 200 it starts at (900 - 840) / 2 = 30 and (200 - 176) / 2 = 12.
constexpr pf::Rect kNoticeText{0, 0, 840, 176};
}  // namespace

// Call it before making the boxes: one that exists already keeps the rectangle it was built with.
void NoticePlace(const Kit& k, pf::Rect place) { k.engine.notices().place = place; }

// The parameter shares its name with the colour namespace. A name before :: is looked up among
// namespaces and types only, so colour::kWhite still means the constant.
Notice& NoticeBox(const Kit& k, pf::Object& root, const char* name, pf::Color colour, float size) {
  const pf::Rect r = k.engine.notices().place;
  auto& o = root.AddChild(name, r);
  // It takes the taps that land on it, so none reaches what lies under it.
  o.Add<pf::Image>(colour::kWhite, &k.assets.notice);
  auto& n = o.Add<Notice>();
  n.player = &k.player;
  // One box for the words of every notice, the one the catalogue measures.
  n.text = &o.AddChild("Yazi", {(r.w - kNoticeText.w) / 2, (r.h - kNoticeText.h) / 2, kNoticeText.w, kNoticeText.h})
                .Add<pf::Label>("", size, colour);
  o.SetActive(false);
  return n;
}

AdvertNoticeParts AdvertNotices(const Kit& k, pf::Object& root, Odullu& odullu) {
  Notice& notice = NoticeBox(k, root, "Bildirim");
  Notice& reward = NoticeBox(k, root, "Reward", colour::kGold, 72);
  // The captures refer to the notice objects and not to this function's local names, so the
  // callbacks work after it returns, for as long as the boxes exist. Assigning them replaces
  // whatever callbacks were set before.
  odullu.onNotReady = [&notice] { notice.Show(texts::kAdvertNone); };
  odullu.onClosedEarly = [&notice] { notice.Show(texts::kAdvertClosedEarly); };
  odullu.onRewarded = [&reward] { reward.Show(WithNumbers(texts::kAdvertReward, {rules::kAdvertReward})); };
  return {notice, reward};
}

GoldBoxParts GoldBox(const Kit& k, pf::Object& kok) {
  auto& kasa = TopBox(kok, "Kasa");
  kasa.Add<SpokenName>(texts::kGoldSpoken).player = &k.player;
  kasa.AddChild("Sikke", {24, 20, 90, 90}).Add<pf::Image>(colour::kWhite, &k.assets.coin).raycastTarget = false;
  // The amount is a sibling of the box, not its child, so it needs screen coordinates. The coin
  // ends at 330 + 24 + 90 = 444 and the text starts at 460; moving the box means moving this too.
  auto& altin = kok.AddChild("Altin", {460, 70, 270, 130});
  auto& label = altin.Add<pf::Label>("0", 80.f, colour::kGold, pf::Label::Align::Left);
  auto& gold = altin.Add<GoldLabel>();
  gold.player = &k.player;
  gold.label = &label;
  return {kasa, label, gold};
}

pf::Object& TopBox(pf::Object& kok, const char* ad) {
  auto& kutu = kok.AddChild(ad, {330, 70, 420, 130});
  // The radius 65 is half of the height 130, which rounds the ends fully.
  kutu.Add<pf::Image>(pf::Color{0, 0, 0, 0.25f}, nullptr, 65).raycastTarget = false;
  return kutu;
}

TopBarParts TopBar(const Kit& k, pf::Object& root, MenuKontrol& menu, bool ev) {
  const Assets& v = k.assets;
  auto& keys = root.AddChild("Tuslar").Add<KeyControls>();
  if (ev) {
    auto& home = root.AddChild("Menü", {40, 60, 150, 150});
    home.Add<pf::Image>(colour::kWhite, &v.circle);
    home.Add<pf::Button>().bind(menu, &MenuKontrol::Menü);
    home.Add<SpokenName>(texts::kMainMenuSpoken).player = &k.player;
    home.AddChild("Simge", {0, 0, 150, 150}).Add<pf::Label>("⌂", 92.f);
  }
  auto& anahtar = root.AddChild("SesAnahtari", {890, 60, 150, 150});
  auto& tik = anahtar.Add<pf::AudioSource>(&v.sounds.click);
  auto& mb = anahtar.Add<MusicButton>();
  mb._ses = &tik;
  // Makes one face of the sound switch, with its colour, its spoken name and the MusicButton
  // method that a press calls on mb.
  auto yuz = [&](const char* name, pf::Color c, void (MusicButton::*op)(), const Text& ad) -> pf::Object& {
    auto& f = anahtar.AddChild(name, {0, 0, 150, 150});
    f.Add<pf::Image>(c, &v.circle);
    f.Add<pf::Button>().bind(mb, op);
    f.Add<SpokenName>(ad).player = &k.player;
    f.AddChild("Simge", {0, 0, 150, 150}).Add<pf::Label>("♫", 84.f);
    return f;
  };
  // Both faces fill the same square, so exactly one of them may be active at a time.
  mb.Volume = &yuz("Volume", colour::kWhite, &MusicButton::Sesli, texts::kSoundOff);
  mb.Mute = &yuz("Mute", pf::Color{0.55f, 0.55f, 0.6f, 1}, &MusicButton::Sessiz, texts::kSoundOn);
  mb.Mute->AddChild("Cizgi", {20, 68, 110, 14}).Add<pf::Image>(colour::kWrong, nullptr, 7).raycastTarget = false;
  // The face matches the sound as it is now, so a muted player never sees
  // the "sound on" face on the next screen.
  bool sessiz = k.engine.audio().ListenerVolume() <= 0.f;
  mb.Volume->SetActive(!sessiz);
  mb.Mute->SetActive(sessiz);
  // Whichever face is up, under a panel or an advert too.
  keys.Click(pf::Key::M, {mb.Volume, mb.Mute});
  return {keys, mb};
}

}  // namespace parts
