// SPDX-License-Identifier: MIT
#include "game/OnlineTexts.h"

#include <array>

#include "progress/Player.h"
#include "rules/Rules.h"
#include "scenes/Assets.h"

namespace online {

namespace {

using T = pf::net::OnlineTexts;

// One row a text: Turkish, English, Spanish, French. French puts a narrow
// no-break space (U+202F) before : ; ! and ?.
struct Row {
  // The field of T that this row fills. Rows are matched by this pointer and not by their place,
  // so their order is free; of two rows for one field, the later would win.
  std::string T::*text;
  // The place in the array is the language, and In() is called with the same numbers: 0 Turkish, 1
  // English, 2 Spanish, 3 French. Give all four: a shorter list compiles but leaves a null
  // pointer, which a std::string must not be assigned from.
  std::array<const char*, 4> words;
};
const Row kTable[] = {
    {&T::title, {"Liderlik tablosu", "Leaderboard", "Clasificación", "Classement"}},
    {&T::loading, {"Yükleniyor…", "Loading…", "Cargando…", "Chargement…"}},
    {&T::onePlayer, {"1 oyuncu", "1 player", "1 jugador", "1 joueur"}},
    {&T::players, {"{n} oyuncu", "{n} players", "{n} jugadores", "{n} joueurs"}},
    {&T::offline,
     {"Çevrimdışı: en son görülen tablo gösteriliyor", "Offline: showing the last board seen",
      "Sin conexión: se muestra la última clasificación vista", "Hors ligne\u202f: dernier classement vu"}},
    {&T::unreachable,
     {"Liderlik tablosuna şu an ulaşılamıyor", "The leaderboard can’t be reached right now",
      "No se puede acceder a la clasificación ahora", "Le classement est injoignable pour l’instant"}},
    {&T::empty, {"Henüz skor yok", "No scores yet", "Aún no hay puntuaciones", "Pas encore de scores"}},
    {&T::noScore,
     {"Tabloya girmek için bir level oyna", "Play a level to get on the board",
      "Juega un nivel para entrar en la clasificación", "Joue un niveau pour entrer au classement"}},
    {&T::seenNow, {"az önce görüldü", "seen just now", "vista hace un momento", "vu à l’instant"}},
    {&T::seenMinute, {"1 dakika önce görüldü", "seen 1 minute ago", "vista hace 1 minuto", "vu il y a 1 minute"}},
    {&T::seenMinutes,
     {"{n} dakika önce görüldü", "seen {n} minutes ago", "vista hace {n} minutos", "vu il y a {n} minutes"}},
    {&T::seenHour, {"1 saat önce görüldü", "seen 1 hour ago", "vista hace 1 hora", "vu il y a 1 heure"}},
    {&T::seenHours, {"{n} saat önce görüldü", "seen {n} hours ago", "vista hace {n} horas", "vu il y a {n} heures"}},
    {&T::seenDay, {"1 gün önce görüldü", "seen 1 day ago", "vista hace 1 día", "vu il y a 1 jour"}},
    {&T::seenDays, {"{n} gün önce görüldü", "seen {n} days ago", "vista hace {n} días", "vu il y a {n} jours"}},
    {&T::row,
     {"{rank}. {name}, {score} altın", "{rank}. {name}, {score} gold", "{rank}. {name}, {score} de oro",
      "{rank}. {name}, {score} or"}},
    {&T::you, {"sen", "you", "tú", "toi"}},
    {&T::yourName, {"Adın: {name}", "Your name: {name}", "Tu nombre: {name}", "Ton nom\u202f: {name}"}},
    {&T::reroll, {"Yeni ad", "New name", "Nuevo nombre", "Nouveau nom"}},
    {&T::typeName, {"Ad yaz", "Type a name", "Escribir nombre", "Écrire un nom"}},
    {&T::newAccount, {"Yeni hesap aç", "Start a new account", "Crear una cuenta nueva", "Créer un nouveau compte"}},
    {&T::close, {"Kapat", "Close", "Cerrar", "Fermer"}},
    {&T::signInFailed,
     {"Liderlik tablosuna ulaşılamıyor. Altının saklanıyor, bağlantı gelince gönderilecek.",
      "The leaderboard can’t be reached. Your gold is kept and sent when it’s back.",
      "No se puede acceder a la clasificación. Tu oro se guarda y se enviará cuando vuelva.",
      "Le classement est injoignable. Ton or est gardé et sera envoyé à son retour."}},
    {&T::revoked,
     {"Liderlik hesabın artık yok. Yeni bir hesap açmak için liderlik tablosunu aç.",
      "Your leaderboard account is gone. Open the leaderboard to start a new one.",
      "Tu cuenta de la clasificación ya no existe. Abre la clasificación para crear una nueva.",
      "Ton compte du classement n’existe plus. Ouvre le classement pour en créer un nouveau."}},
    {&T::accountGone,
     {"Bu hesap artık liderlik tablosunda değil.", "This account is no longer on the leaderboard.",
      "Esta cuenta ya no está en la clasificación.", "Ce compte n’est plus dans le classement."}},
    {&T::nameTaken, {"Bu ad alınmış", "That name is taken", "Ese nombre ya está en uso", "Ce nom est déjà pris"}},
    {&T::nameEmpty, {"Ad boş", "The name is empty", "El nombre está vacío", "Le nom est vide"}},
    {&T::nameTooLong,
     {"Ad 20 karakterden uzun", "The name is longer than 20 characters", "El nombre tiene más de 20 caracteres",
      "Le nom dépasse 20 caractères"}},
    {&T::nameControl,
     {"Adda gösterilemeyen bir karakter var", "The name holds a character that can’t be shown",
      "El nombre tiene un carácter que no se puede mostrar",
      "Le nom contient un caractère qui ne peut pas s’afficher"}},
    {&T::tooMany,
     {"Çok fazla deneme; biraz bekle", "Too many tries; wait a moment", "Demasiados intentos; espera un momento",
      "Trop d’essais\u202f; attends un instant"}},
    {&T::noAnswer,
     {"Sunucu yanıt vermiyor; sonra yeniden dene", "The server does not answer; try again later",
      "El servidor no responde; inténtalo más tarde", "Le serveur ne répond pas\u202f; réessaie plus tard"}},
    {&T::namePrompt,
     {"Liderlik tablosundaki adın", "Your name on the leaderboard", "Tu nombre en la clasificación",
      "Ton nom dans le classement"}},
    {&T::ok, {"Tamam", "OK", "Aceptar", "OK"}},
    {&T::cancel, {"Vazgeç", "Cancel", "Cancelar", "Annuler"}},
};

// Takes a column of kTable, 0 to 3, and not one of the rules:: constants that Language() switches
// on. The index is not checked, so a further language needs a word in every row before Texts() may
// ask for it.
T In(std::size_t language) {
  T t;
  // For the players row, In(2) reads words[2] and sets t.players to "{n} jugadores". The
  // assignment copies the characters, so the result owns its text. A field without a row keeps
  // what T itself starts it with.
  for (const Row& r : kTable) t.*r.text = r.words[language];
  return t;
}

}  // namespace

std::string Language(const Player& player) {
  // Turns the record's number into the code that Texts() compares with, so a language added here
  // needs its comparison there too.
  switch (player.language()) {
    case rules::kTurkish: return "tr";
    case rules::kEnglish: return "en";
    case rules::kSpanish: return "es";
    case rules::kFrench: return "fr";
    // No language picked yet, or a number not listed: the empty code keeps this apart from a
    // picked "en", though both read English in Texts().
    default: return "";
  }
}

// The four tables are built together on the first call and live to the program's end, so callers
// get a reference without a copy and may hold it. It stays with the language asked for; a change
// of language needs another call.
const pf::net::OnlineTexts& Texts(const std::string& language) {
  // English until a language is picked, as the game's own labels.
  static const T tr = In(0), en = In(1), es = In(2), fr = In(3);
  if (language == "tr") return tr;
  if (language == "es") return es;
  if (language == "fr") return fr;
  // Reached by "en", by the empty code and by any code not compared above. The comparison is
  // exact, so "FR" would read English as well.
  return en;
}

pf::net::OnlineLook Look(const Assets& assets) {
  // The sky every scene is drawn on.
  static const pf::Sprite sky = {"gok", pf::Sprite::Shape::RoundRect, colour::kSkyTop, colour::kSkyBottom, {}, 0, 0};
  pf::net::OnlineLook look;
  // Only the address is kept, which is why the sky is static: a local sprite would be gone once
  // this returns.
  look.background = &sky;
  look.backgroundColor = colour::kDark;
  // Card and button point into the caller's assets, which therefore have to outlive every use of
  // the look; the colours below are set by value.
  look.card = &assets.panel;
  look.button = &assets.secondButton;
  look.title = colour::kGold;
  look.text = colour::kWhite;
  look.dim = colour::kFaded;
  look.gold = colour::kGold;
  look.alert = colour::kWrongText;
  return look;
}

}  // namespace online
