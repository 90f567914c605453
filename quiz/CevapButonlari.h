#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/Button.h"
#include "platform/Types.h"

// What both quiz modes do alike with their four answer buttons: position i
// is named by letter i, carries an image, and shows its option in child 0.
namespace cevap {

// Splits an options string at every hyphen, keeping empty parts.
std::vector<std::string> SecenekleriBol(std::string_view secenekler);
// Writes part i of the options string onto the label of button i.
void SecenekleriYaz(const std::vector<pf::Button*>& butonlar, std::string_view secenekler);
// Interactable, the idle colour and the idle picture; labels untouched.
void NormaleDondur(const std::vector<pf::Button*>& butonlar, pf::Color normal, const pf::Sprite* resim);
// The flat colour on every button named `harf`; returns how many were.
int Boya(const std::vector<pf::Button*>& butonlar, const std::string& harf, pf::Color renk);

}  // namespace cevap

using cevap::SecenekleriBol;
