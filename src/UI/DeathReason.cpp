/*
 * Chooses the two texts that explain a death, in Russian and English. The death type is looked at
 * first; the statue and the hiding places return from there, and the rest is decided by the clue.
 * Line and Tip run the same choice and each return one half, so for the same cause they belong
 * together. Nothing is stored between calls.
 */
#include "UI/DeathReason.h"

namespace {

// Keeps a line and its tip in one value, so that a branch cannot give one without the other.
struct Account {
    LocalizatedText line;
    LocalizatedText tip;
};

Account Of(const DeathCause& cause) {
    // Read only in the hiding-place cases below, where false means the wardrobe wording.
    const bool bed = cause.type == DeathType::Maulgrim_Bed;
    switch (cause.type) {
        case DeathType::FearStatue:
            return {{"Страх у статуи оказался сильнее вас.", "Fear overcame you by the statue."},
                    {"Включите фонарь, прежде чем подойти к статуе: его свет сдерживает страх.",
                     "Light your lamp before you go near the statue: its glow holds the fear back."}};
        case DeathType::Maulgrim_Bed:
        case DeathType::Maulgrim_Locker:
            // Bed and locker share these branches. Two clues have their own account; another clue,
            // such as HeardNoise or None, gets the plain "found you" text after them.
            if (cause.clue == HuntClue::CaughtLeavingHiding)
                return {{"Вы вышли из укрытия, когда Маулгрим был рядом.",
                         "You came out of hiding with the Maulgrim close by."},
                        {"Дождитесь, пока его шаги стихнут, и только тогда выходите.",
                         "Wait until its steps fade away before you leave a hiding place."}};
            // Only the line differs between bed and wardrobe; the tip is the same for both.
            if (cause.clue == HuntClue::SearchedHiding)
                return {{bed ? "Маулгрим видел, как вы спрятались, и вытащил вас из-под кровати."
                             : "Маулгрим видел, как вы спрятались, и вытащил вас из шкафа.",
                         bed ? "The Maulgrim saw you hide and dragged you from under the bed."
                             : "The Maulgrim saw you hide and pulled you out of the wardrobe."},
                        {"Прячьтесь, когда он вас не видит: чем ближе он смотрел, тем вернее найдёт.",
                         "Hide once it has lost sight of you: the nearer it watched, the surer it looks."}};
            return {
                {bed ? "Маулгрим нашёл вас под кроватью." : "Маулгрим нашёл вас в шкафу.",
                 bed ? "The Maulgrim found you under the bed." : "The Maulgrim found you in the wardrobe."},
                {"Укрытие спасает, только если он не видел, как вы в него вошли.",
                 "A hiding place keeps you only if it did not see you go in."}};
        // Caught in the open: the type says nothing more, so the clue decides in the next switch.
        case DeathType::Maulgrim:
            break;
    }
    switch (cause.clue) {
        case HuntClue::SeenAhead:
            return {{"Маулгрим увидел вас перед собой.", "The Maulgrim saw you in front of it."},
                    {"Следите, куда он смотрит, и держите между вами стену или дверь.",
                     "Watch which way it faces and keep a wall or a door between you."}};
        case HuntClue::SeenBehind:
            return {{"Маулгрим почуял вас у себя за спиной.", "The Maulgrim sensed you behind its back."},
                    {"Спина — не укрытие: держитесь подальше, даже когда он отвернулся.",
                     "Its back is no cover: keep well away even when it looks elsewhere."}};
        case HuntClue::HeardNoise:
            return {
                {"Маулгрим услышал шум и пришёл проверить.", "The Maulgrim heard a noise and came to look."},
                {"Бег, стекло и взломанные замки слышны издалека: шумите, когда он далеко.",
                 "Running, glass and forced locks carry far: make noise only when it is away."}};
        // The two hiding clues have texts of their own only with a bed or locker death. Paired
        // with the plain Maulgrim type they end in the general account, as None does. With no
        // default here, a compiler that warns of unhandled enum values can point out a newly added
        // clue.
        case HuntClue::SearchedHiding:
        case HuntClue::CaughtLeavingHiding:
        case HuntClue::None:
            break;
    }
    // The fallback for a death with no telling clue; it also gives the function a result on each
    // path that leaves the switches.
    return {{"Маулгрим настиг вас.", "The Maulgrim caught you."},
            {"Прислушивайтесь к его шагам и не попадайтесь ему на пути.",
             "Listen for its steps and keep out of its way."}};
}

}  // namespace

// Builds the whole account and keeps one half, so a new branch in Of serves Line and Tip alike.
LocalizatedText DeathReason::Line(const DeathCause& cause) {
    return Of(cause).line;
}

LocalizatedText DeathReason::Tip(const DeathCause& cause) {
    return Of(cause).tip;
}
