#pragma once

#include <string>
#include <vector>

#include "platform/AudioSource.h"
#include "platform/Button.h"
#include "platform/Label.h"
#include "quiz/BankaDizisi.h"
#include "rules/Rules.h"

class Gecis;

// The timed mode: 60 seconds, +3 for each right answer, over at the first
// wrong one. Nothing is stored and no gold changes hands.
class Survival : public pf::Component {
 public:
  Survival();

  // Wired in the scene.
  Gecis* gecisReklam = nullptr;
  pf::Color dogruRenk, yanlisRenk, normalRenk;
  const pf::Sprite* butonBg = nullptr;
  std::vector<pf::Button*> cevapButonlari;
  pf::Object* SoruPanel = nullptr;
  pf::Object* YanlışPanel = nullptr;
  pf::Object* BittiPanel = nullptr;
  pf::Label* soruText = nullptr;
  pf::Label* zamanText = nullptr;
  pf::Label* skorText = nullptr;
  pf::Label* skorText2 = nullptr;
  pf::Label* skorText3 = nullptr;
  pf::AudioSource* _ses = nullptr;

  void Start() override;
  void Update() override;
  void CevapKontrol(std::string cevap);

  // The run as it stands, for tests and tools.
  int kacSoruSorduk = 0;
  int kacinciSoru = 0;
  int skor = 0;
  bool oyunAktif = true;
  float zaman = rules::kSurvivalSeconds;
  bool bitti() const { return bitti_; }

 private:
  void SoruGetir();
  int RastGeleSoru();
  void Efektler(const std::string& dy, const std::string& cevap);
  void NormaleDondur();
  void ButonlarıAcKapat(const std::string& acKapa);
  void YanlışPanelAçılışı();
  void Bitir();
  static std::string Puan(int skor);

  const BankaDizisi* sorular = nullptr;
  const BankaDizisi* cevaplar = nullptr;
  const BankaDizisi* dogruCevaplar = nullptr;
  bool bitti_ = false;  // by time, at the wrong answer or after the last answer
};
