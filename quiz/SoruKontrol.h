#pragma once

#include <string>
#include <vector>

#include "platform/AudioSource.h"
#include "platform/Button.h"
#include "platform/Label.h"
#include "quiz/BankaDizisi.h"
#include "quiz/CevapButonlari.h"

class Basit;
class Gecis;
class Odullu;

// One level run: 20 questions of one level, judged, scored, paid in gold
// and recorded the moment anything changes.
class SoruKontrol : public pf::Component {
 public:
  SoruKontrol();

  // Wired in the scene.
  Gecis* gecisReklam = nullptr;
  Odullu* odulluReklam = nullptr;
  std::vector<pf::Button*> cevapButonlari;
  std::vector<pf::Button*> aksiyonButonlari;
  pf::Label* soruText = nullptr;
  pf::Label* altinText = nullptr;
  pf::Label* skorText = nullptr;
  pf::Label* skorText2 = nullptr;
  pf::Label* skorText3 = nullptr;
  pf::Color dogruRenk, yanlisRenk, normalRenk;
  const pf::Sprite* butonBg = nullptr;
  pf::Object* DoğruPanel = nullptr;
  pf::Object* YanlısPanel = nullptr;
  pf::Object* BittiPanel = nullptr;
  pf::Object* YetersizAltın = nullptr;
  pf::Object* progressObje = nullptr;
  pf::Object* sorusistemObje = nullptr;
  pf::AudioSource* _ses = nullptr;
  Basit* basit = nullptr;
  pf::Object *Yazı1 = nullptr, *Yazı2 = nullptr, *Yazı3 = nullptr, *Yazı4 = nullptr, *Yazı5 = nullptr, *Yazı6 = nullptr,
             *Yazı7 = nullptr, *Yazı8 = nullptr;

  void Start() override;
  void CevapKontrol(std::string cevap);
  void SonrakiSoru();
  void SoruGec();
  void CevapEle();
  void OdulluReklam(std::string gosterVeyaOdulVer);

  // The run as it stands, for tests and tools.
  std::vector<int> sorulanSorular;
  int kacinciSoru = 0;
  int kacSoruSorduk = 0;
  int yanlisCevapSayisi = 0;
  int dogruCevapSayisi = 0;
  int altinSayisi = 0;
  int skor = 0;
  int level = 0;
  bool devam = true;

 private:
  void BolumAdi();
  void SoruGetir();
  int RastgeleSoru();
  void ButonlarıAcKapat(const std::string& AcKapat);
  void UpdateUI();
  void DoğruPanelAçılışı();
  void YanlışPanelAçılışı();
  void PanelAç(pf::Object* panel, pf::Label* yazi);
  void YetersizAltınSil();
  void YetersizAltınGoster();
  bool JokerKullanilabilir() const;
  void Ses();

  // Feedback (answer buttons and progress strip).
  void NormaleDondur();
  void Efektler(const std::string& dy, const std::string& cevap);
  void Progress(const std::string& dy);

  // Records (best score, unlocks, gold).
  void SkorKayit();
  void LevelAc();
  void AltinKayit();

  const BankaDizisi* sorular = nullptr;
  const BankaDizisi* cevaplar = nullptr;
  const BankaDizisi* dogruCevaplar = nullptr;
};
