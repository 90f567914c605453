#include <gtest/gtest.h>

#include "common/OyunDuzenegi.h"
#include "platform/Button.h"
#include "platform/Label.h"

namespace {

struct Durum {
  const char* name;
  int acik;               // stored acikLeveller, 0 = absent
  std::vector<int> skor;  // skor1..
  int beklenenAcik;
};

std::string CaseName(const ::testing::TestParamInfo<Durum>& info) { return info.param.name; }

class LevelSecimi : public ::testing::TestWithParam<Durum> {};

TEST_P(LevelSecimi, UnlocksAndLabelsTheReachedLevelsOnly) {
  const Durum& d = GetParam();
  OyunDuzenegi o;
  if (d.acik != 0) o.store->Set("acikLeveller", d.acik);
  for (std::size_t i = 0; i < d.skor.size(); ++i) o.store->Set("skor" + std::to_string(i + 1), d.skor[i]);
  o.DilSecilmisBaslat();
  o.Tikla("OyunModu");
  o.Tikla("Leveller");
  EXPECT_EQ(o.store->Get("acikLeveller"), d.beklenenAcik);
  for (int k = 1; k <= 8; ++k) {
    pf::Object* b = o.Bul("Level" + std::to_string(k));
    ASSERT_NE(b, nullptr);
    bool acik = k <= d.beklenenAcik;
    EXPECT_EQ(b->Get<pf::Button>()->interactable, acik) << k;
    EXPECT_EQ(b->Child(0)->activeSelf(), acik) << k;
    EXPECT_EQ(b->Child(1)->activeSelf(), !acik) << k;
    int skor = std::size_t(k - 1) < d.skor.size() ? d.skor[k - 1] : 0;
    std::string yazi = b->Child(0)->Child(2)->Get<pf::Label>()->text();
    EXPECT_EQ(yazi, acik ? "(" + std::to_string(skor) + "/20)" : "") << k;
  }
}

INSTANTIATE_TEST_SUITE_P(Table, LevelSecimi,
                         ::testing::Values(Durum{"NothingStored", 0, {}, 1}, Durum{"NegativeUnlockCount", -3, {5}, 1},
                                           Durum{"AllEightOpen", 8, {20, 1, 2, 3, 4, 5, 6, 13}, 8},
                                           Durum{"ThreeOpenAndAFourthScore", 3, {14, 10, 0, 12}, 3}),
                         CaseName);

TEST(LevelSecimi, LockedLevelsIgnoreTaps) {
  OyunDuzenegi o;
  o.DilSecilmisBaslat();
  o.Tikla("OyunModu");
  o.Tikla("Leveller");
  o.Tikla("Level2");
  EXPECT_EQ(o.Sahne(), 2);
  EXPECT_EQ(o.store->Get("level"), 0);
  o.Tikla("Level1");
  EXPECT_EQ(o.Sahne(), 3);
  EXPECT_EQ(o.store->Get("level"), 1);
}

}  // namespace
