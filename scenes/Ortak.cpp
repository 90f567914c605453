// SPDX-License-Identifier: MIT
#include "scenes/Ortak.h"

#include "platform/AudioSource.h"
#include "platform/Camera.h"
#include "platform/Image.h"
#include "platform/LabelGroup.h"
#include "quiz/CevapBtn.h"
#include "quiz/QuizRun.h"
#include "services/Odullu.h"
#include "shell/Announcer.h"
#include "shell/DontDestroy.h"
#include "shell/Kamera.h"
#include "shell/KeyControls.h"
#include "shell/MenuKontrol.h"
#include "shell/MusicButton.h"
#include "shell/MuzikCalar.h"
#include "shell/Notice.h"
#include "shell/SpokenName.h"
#include "shell/Suzulme.h"
#include "shell/UILang.h"

namespace ortak {

// A root as large as the canvas, flagged as the scene's own. Music, background and camera are
// separate roots made by Temel and do not hang under it.
pf::Object& Kok(pf::Engine& e, const char* name) {
  auto& kok = e.CreateRoot(name, {0, 0, pf::kCanvasW, pf::kCanvasH});
  kok.sceneRoot = true;
  return kok;
}

// The label is created with the English text, while UILang on the same object holds all four
// languages in the order Turkish, English, Spanish, French. Swapping two of them would show the
// wrong language without any compile error.
pf::Label& Yazi(pf::Object& parent, const char* name, pf::Rect r, float size, const Metin& m, pf::Color c) {
  auto& o = parent.AddChild(name, r);
  auto& l = o.Add<pf::Label>(m.en, size, c);
  o.Add<UILang>(m.tr, m.en, m.es, m.fr);
  return l;
}

// Picture and button share one object, and the text is a child inset by 24 at the sides and 8
// above and below: a 740 by 220 button leaves 692 by 204 for it. No action is bound here; the
// caller does that with the returned button.
pf::Button& Dugme(pf::Object& parent, const char* name, pf::Rect r, const pf::Sprite& sprite, const Metin& m,
                  float size) {
  auto& o = parent.AddChild(name, r);
  o.Add<pf::Image>(renk::kBeyaz, &sprite);
  auto& b = o.Add<pf::Button>();
  Yazi(o, "Yazi", {24, 8, r.w - 48, r.h - 16}, size, m);
  return b;
}

namespace {

// The source starts without a clip; MuzikCalar gets both the source and the sound table to choose
// from. Order -20 puts this root before the background's -10.
void Muzik(pf::Engine& e, Varliklar& v) {
  auto& o = e.CreateRoot("Muzik", {}, -20);
  o.tag = "Music";
  o.Add<DontDestroy>();
  auto& kaynak = o.Add<pf::AudioSource>(nullptr, true, false);
  auto& calar = o.Add<MuzikCalar>();
  calar.kaynak = &kaynak;
  calar.sesler = &v.ses;
}

void ArkaPlan(pf::Engine& e, Varliklar& v) {
  auto& o = e.CreateRoot("ArkaPlan", {0, 0, pf::kCanvasW, pf::kCanvasH}, -10);
  o.tag = "Animasyon";
  o.Add<Animasyon>();
  // Static because the image below keeps working with the sprite's address after this function has
  // returned.
  static const pf::Sprite gok = {"gok", pf::Sprite::Shape::RoundRect, renk::kArkaUst, renk::kArkaAlt, {}, 0, 0};
  auto& zemin = o.AddChild("Zemin", {0, 0, pf::kCanvasW, pf::kCanvasH});
  zemin.Add<pf::Image>(renk::kBeyaz, &gok).raycastTarget = false;
  auto& suzen = o.AddChild("Suzenler", {0, 0, pf::kCanvasW, pf::kCanvasH});
  suzen.Add<Suzulme>();
  const char* notalar[] = {"♪", "♫", "♬", "♩"};
  for (int i = 0; i < 10; ++i) {
    // Scattered but repeatable: the multipliers and remainders give the same layout on every
    // build. For i = 3, x is 1191 % 980 = 211 and y is 2193 % 1900 = 293.
    float x = float((i * 397) % 980), y = float((i * 731) % 1900);
    if (i % 2 == 0) {
      float d = 110.f + float(i % 3) * 40.f;
      auto& makara = suzen.AddChild("Makara" + std::to_string(i), {x, y, d, d});
      makara.Add<pf::Image>(pf::Color{1, 1, 1, 0.07f}, &v.halka).raycastTarget = false;
      for (int k = 0; k < 4; ++k) {
        // k % 2 picks the column and k / 2 the row. Holes span 0.22 to 0.42 and 0.58 to 0.78 of
        // the diameter, so the four sit evenly around the centre.
        float hx = (k % 2 ? 0.58f : 0.22f) * d, hy = (k / 2 ? 0.58f : 0.22f) * d;
        makara.AddChild("Delik", {hx, hy, d * 0.2f, d * 0.2f})
            .Add<pf::Image>(pf::Color{1, 1, 1, 0.06f}, &v.daire)
            .raycastTarget = false;
      }
    } else {
      auto& nota = suzen.AddChild("Nota" + std::to_string(i), {x, y, 120, 140});
      nota.Add<pf::Label>(notalar[i % 4], 110.f, pf::Color{1, 1, 1, 0.09f});
    }
  }
}

}  // namespace

void Temel(pf::Engine& e, Varliklar& v) {
  Muzik(e, v);
  ArkaPlan(e, v);
  auto& cam = e.CreateRoot("Main Camera");
  cam.Add<pf::Camera>();
  cam.Add<Kamera>();
}

// Returned by reference because the screen's buttons bind to this one controller, which plays its
// click through the source on the same object.
MenuKontrol& Menu(pf::Engine& e, Varliklar& v, pf::Object& root) {
  (void)e;
  auto& o = root.AddChild("MenuKontrol");
  auto& tik = o.Add<pf::AudioSource>(&v.ses.tik);
  auto& m = o.Add<MenuKontrol>();
  m._ses = &tik;
  m.moreGamesLink = v.moreGamesLink;
  return m;
}

// The parameter renk shares its name with the colour namespace. Before :: the compiler looks up
// only namespaces and types, so renk::kBeyaz still works, while plain renk is the title colour.
// The panel is built hidden, and its score label stays empty until it is filled through the "Skor"
// child.
pf::Object& Panel(pf::Object& kok, const char* ad, Varliklar& v, const Metin& baslik, pf::Color renk) {
  auto& p = kok.AddChild(ad, {0, 0, pf::kCanvasW, pf::kCanvasH});
  p.Add<pf::Image>(pf::Color{0.02f, 0.02f, 0.08f, 0.72f});
  auto& kart = p.AddChild("Kart", {90, 480, 900, 900});
  kart.Add<pf::Image>(renk::kBeyaz, &v.panel);
  // Room for a title that takes two lines ("Mauvaise réponse !").
  Yazi(kart, "Baslik", {40, 30, 820, 265}, 104, baslik, renk);
  kart.AddChild("Skor", {40, 300, 820, 120}).Add<pf::Label>("", 84.f, renk::kBeyaz);
  p.SetActive(false);
  return p;
}

namespace {

// Sits in the last 100 units of a 960 wide answer button. It starts hidden and is registered with
// the announcer at once, so showing it later is enough.
void Mark(pf::Object& button, std::string_view name, std::string_view mark, const Metin& spoken, float height,
          Announcer& speaker) {
  auto& o = button.AddChild(std::string(name), {860, 0, 100, height});
  o.Add<pf::Label>(std::string(mark), 84.f, renk::kBeyaz);
  o.Add<SpokenName>(spoken);
  o.SetActive(false);
  speaker.Watch(o);
}

}  // namespace

void CevapDugmeleri(pf::Object& parent, QuizRun& run, Varliklar& v, float top, float step, float height,
                    KeyControls& keys, Announcer& speaker) {
  // Set before the loop, since every button's image is created with run.normalRenk.
  run.dogruRenk = renk::kDogru;
  run.yanlisRenk = renk::kYanlis;
  run.normalRenk = renk::kNormal;
  run.butonBg = &v.butonBg;
  auto& ayniBoy = parent.Add<pf::LabelGroup>();
  // Both arrays are indexed by Index(harf), so their order must follow the letters: 1 and A press
  // the first button, 4 and D the last.
  const pf::Key rakamlar[] = {pf::Key::Num1, pf::Key::Num2, pf::Key::Num3, pf::Key::Num4};
  const pf::Key harfler[] = {pf::Key::A, pf::Key::B, pf::Key::C, pf::Key::D};
  for (HangiBtn harf : kHangiButonlar) {
    // With top 470, step 165 and height 145, the button of index 2 starts at 800 and ends at 945,
    // 20 above the next.
    auto& b = parent.AddChild(std::string(Letter(harf)), {60, top + float(Index(harf)) * step, 960, height});
    // Rounded like the picture, so a tinted button keeps its shape.
    b.Add<pf::Image>(run.normalRenk, &v.butonBg, v.butonBg.radius);
    auto& btn = b.Add<pf::Button>();
    // Even margins leave the marks room at the right without pulling the
    // option off the middle.
    ayniBoy.labels.push_back(&b.AddChild("Yazi", {100, 10, 760, height - 20}).Add<pf::Label>("", 60.f, renk::kBeyaz));
    Mark(b, kRightMarkName, kRightMark, {"Doğru", "Right", "Correcto", "Juste"}, height, speaker);
    Mark(b, kWrongMarkName, kWrongMark, {"Yanlış", "Wrong", "Incorrecto", "Faux"}, height, speaker);
    auto& cb = b.Add<CevapBtn>();
    // Each button knows its run and its own letter, so the run has to live as long as the buttons
    // do.
    cb.sk = &run;
    cb.hangiButon = harf;
    run.cevapButonlari.push_back(&btn);
    keys.Press(rakamlar[Index(harf)], {&b});
    keys.Press(harfler[Index(harf)], {&b});
  }
}

void Price(pf::Object& button, pf::Rect r, const std::string& text, Varliklar&) {
  auto& f = button.AddChild("Fiyat", r);
  // A radius of half the height gives fully round ends. The image ignores touches so that a press
  // on the price still reaches the button.
  f.Add<pf::Image>(renk::kFiyatZemini, nullptr, r.h / 2).raycastTarget = false;
  f.Add<pf::Label>(text, 54.f, renk::kAltin);
}

// Each call adds another announcer, so call it once per screen and pass the reference on.
Announcer& Speaker(pf::Object& root) { return root.AddChild("Duyurucu").Add<Announcer>(); }

Notice& NoticeBox(pf::Object& root, const char* name, pf::Rect r) {
  auto& o = root.AddChild(name, r);
  o.Add<pf::Image>(pf::Color{0.06f, 0.05f, 0.14f, 0.94f}, nullptr, 40).raycastTarget = false;
  auto& n = o.Add<Notice>();
  n.text = &o.AddChild("Yazi", {30, 12, r.w - 60, r.h - 24}).Add<pf::Label>("", 52.f, renk::kBeyaz);
  o.SetActive(false);
  return n;
}

// Both callbacks hold the notice by reference, so it must outlive their use by odullu. Calling
// this again with another box redirects both messages there.
void AdvertNotices(Odullu& odullu, Notice& notice) {
  odullu.onNotReady = [&notice] {
    notice.Show({"Şu an reklam yok, birazdan yine dene", "No advert right now, try again soon",
                 "Ahora no hay anuncios, vuelve a intentarlo pronto", "Pas de pub pour l’instant, réessaie bientôt"});
  };
  odullu.onClosedEarly = [&notice] {
    notice.Show({"Reklam bitmeden kapandı: altın verilmedi", "Advert closed before the end: no gold given",
                 "Anuncio cerrado antes del final: sin oro", "Pub fermée avant la fin\u202f: pas d’or"});
  };
}

// The number is a child of kok, not of the box, so its position is in screen units: the coin ends
// at 444, the number runs from 460 to 730, and the box closes at 750.
pf::Label& GoldBox(pf::Object& kok, Varliklar& v) {
  auto& kasa = UstKutu(kok, "Kasa");
  kasa.Add<SpokenName>(Metin{"Altın", "Gold", "Oro", "Or"});
  kasa.AddChild("Sikke", {24, 20, 90, 90}).Add<pf::Image>(renk::kBeyaz, &v.altin).raycastTarget = false;
  auto& altin = kok.AddChild("Altin", {460, 70, 270, 130});
  return altin.Add<pf::Label>("0", 80.f, renk::kAltin, pf::Label::Align::Left);
}

pf::Object& UstKutu(pf::Object& kok, const char* ad) {
  auto& kutu = kok.AddChild(ad, {330, 70, 420, 130});
  kutu.Add<pf::Image>(pf::Color{0, 0, 0, 0.25f}, nullptr, 65).raycastTarget = false;
  return kutu;
}

// Creates the screen's KeyControls and returns it so the caller can add its own keys. ev decides
// whether there is a home button; the sound switch is always built.
KeyControls& UstCubuk(pf::Engine& e, pf::Object& root, MenuKontrol& menu, Varliklar& v, bool ev) {
  auto& keys = root.AddChild("Tuslar").Add<KeyControls>();
  if (ev) {
    auto& home = root.AddChild("Menü", {40, 60, 150, 150});
    home.Add<pf::Image>(renk::kBeyaz, &v.daire);
    home.Add<pf::Button>().bind(menu, &MenuKontrol::Menü);
    home.Add<SpokenName>(Metin{"Ana menü", "Main menu", "Menú principal", "Menu principal"});
    home.AddChild("Simge", {0, 0, 150, 150}).Add<pf::Label>("⌂", 92.f);
  }
  auto& anahtar = root.AddChild("SesAnahtari", {890, 60, 150, 150});
  auto& tik = anahtar.Add<pf::AudioSource>(&v.ses.tik);
  auto& mb = anahtar.Add<MusicButton>();
  mb._ses = &tik;
  // Builds one face of the switch. Both faces fill the same square, so only one may be active at a
  // time.
  auto yuz = [&](const char* name, pf::Color c, void (MusicButton::*op)(), const Metin& ad) -> pf::Object& {
    auto& f = anahtar.AddChild(name, {0, 0, 150, 150});
    f.Add<pf::Image>(c, &v.daire);
    f.Add<pf::Button>().bind(mb, op);
    f.Add<SpokenName>(ad);
    f.AddChild("Simge", {0, 0, 150, 150}).Add<pf::Label>("♫", 84.f);
    return f;
  };
  // The spoken name tells what a press will do, not the present state: the face shown while sound
  // is on says "Turn sound off".
  mb.Volume = &yuz("Volume", renk::kBeyaz, &MusicButton::Sesli,
                   {"Sesi kapat", "Turn sound off", "Desactivar el sonido", "Couper le son"});
  mb.Mute = &yuz("Mute", pf::Color{0.55f, 0.55f, 0.6f, 1}, &MusicButton::Sessiz,
                 {"Sesi aç", "Turn sound on", "Activar el sonido", "Remettre le son"});
  // Centred strike-through: 68 above and below the 14 high bar, 20 at either side. Added last so
  // that it lies over the symbol.
  mb.Mute->AddChild("Cizgi", {20, 68, 110, 14}).Add<pf::Image>(renk::kYanlis, nullptr, 7).raycastTarget = false;
  // The face matches the sound as it is now, so a muted player never sees
  // the "sound on" face on the next screen.
  bool sessiz = e.audio().ListenerVolume() <= 0.f;
  mb.Volume->SetActive(!sessiz);
  mb.Mute->SetActive(sessiz);
  // Whichever face is up, under a panel or an advert too.
  keys.Click(pf::Key::M, {mb.Volume, mb.Mute});
  return keys;
}

}  // namespace ortak
