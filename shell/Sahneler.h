#pragma once

// Scene numbers; the game starts in the main menu.
namespace sahne {
inline constexpr int kAnaMenu = 0;
inline constexpr int kOyunModu = 1;
inline constexpr int kLevelSecimi = 2;
inline constexpr int kLevelOyunu = 3;
inline constexpr int kSurvival = 4;
inline constexpr int kDilSecimi = 5;
inline constexpr int kMarket = 6;
}  // namespace sahne
