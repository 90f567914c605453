// SPDX-License-Identifier: MIT
#include "services/Gecis.h"

#include "GameSettings.h"
#include "platform/Context.h"
#include "platform/Object.h"

// Keeps an interstitial loading ahead of need: each show requests the next one, and a show asked
// for before loading has finished is skipped.
void Gecis::RequestInterstitial() {
  pf::AdClient* ads = ctx().online.ads;
  if (!ads) return;
  interstitial = ads->CreateInterstitial(ayar::kInterstitialAdUnit);
  pf::AdRequest istek;
  interstitial->Load(istek);
}

void Gecis::ReklamGoster() {
  if (!interstitial || !interstitial->IsLoaded()) return;
  interstitial->Show();
  RequestInterstitial();
}
