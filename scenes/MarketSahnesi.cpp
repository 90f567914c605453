#include "platform/AudioSource.h"
#include "platform/Image.h"
#include "progress/AltinEtiketi.h"
#include "scenes/Ortak.h"
#include "scenes/Sahneler.h"
#include "services/Odullu.h"
#include "shell/MenuKontrol.h"

void MarketSahnesi(pf::Engine& e, Varliklar& v) {
  ortak::Temel(e, v);
  auto& kok = ortak::Kok(e, "Market");
  auto& menu = ortak::Menu(e, v, kok);
  ortak::UstCubuk(kok, menu, v, true);
  ortak::Yazi(kok, "Baslik", {190, 60, 700, 150}, 90, {"Market", "Market", "Tienda", "Boutique"});

  auto& kart = kok.AddChild("Kasa", {140, 360, 800, 420});
  kart.Add<pf::Image>(renk::kBeyaz, &v.panel);
  ortak::Yazi(kart, "AltinBaslik", {0, 30, 800, 90}, 56, {"Altının", "Your gold", "Tu oro", "Ton or"}, renk::kSoluk);
  kart.AddChild("Sikke", {170, 170, 160, 160}).Add<pf::Image>(renk::kBeyaz, &v.altin).raycastTarget = false;
  auto& altin = kart.AddChild("Altin", {350, 150, 400, 200});
  altin.Add<pf::Label>("0", 130.f, renk::kAltin, pf::Label::Align::Left);
  altin.Add<AltinEtiketi>();

  auto& servis = kok.AddChild("Servisler");
  auto& odullu = servis.Add<Odullu>();
  odullu._ses = &servis.Add<pf::AudioSource>(&v.ses.tik);
  auto& reklam = ortak::Dugme(kok, "Reklam", {170, 1180, 740, 220}, v.anaButon,
                              {"Reklam izle: +20 altın", "Watch an advert: +20 gold", "Mira un anuncio: +20 de oro",
                               "Regarde une pub\u202f: +20 or"},
                              64);
  reklam.bind(odullu, &Odullu::ReklamGoster);

  ortak::Yazi(kok, "Ipucu", {120, 860, 840, 220}, 48,
              {"Jokerler altınla alınır: pas 50, yarı yarıya 25.", "Jokers cost gold: skip 50, fifty-fifty 25.",
               "Los comodines cuestan oro: saltar 50, cincuenta por ciento 25.",
               "Les jokers coûtent de l’or\u202f: passer 50, cinquante-cinquante 25."},
              renk::kSoluk);
}
