#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Core/Math.h"

namespace mg {
class Engine;
class GameObject;
}  // namespace mg
class InvolveComponent;
class Item;

namespace mgtest {

/// Plays the chapters of the shipped building as a player does, through the same pick-up and use
/// calls the context button makes; frames go through whichever host runs the engine (the headless
/// test world or a desktop window).
class ChapterPlay {
public:
    /// Runs the game forwards by `seconds` of unscaled time in frames of 1/60 s (at least one).
    using Advance = std::function<void(float seconds)>;

    ChapterPlay(mg::Engine& engine, Advance advance) : _engine(engine), _advance(std::move(advance)) {}

    mg::GameObject* Find(const std::string& path) const;
    void Frames(int n) { _advance(float(n) / 60.f); }
    void Seconds(float s) { _advance(s); }

    /// Picks up the item at `path`, which must lie in the world; it is carried from now on.
    void Take(const std::string& path);
    /// Offers what the player has found, then uses it; false when it stays locked or jammed.
    bool Use(InvolveComponent* involve);
    bool Use(const std::string& path);
    bool InInventory(const std::string& path) const;
    /// Times the item at `path` shows in the inventory strip.
    int InventoryCount(const std::string& path) const;

    /// The task list's lines as shown, without their bullets.
    std::vector<std::string> TaskLines() const;
    /// The names of the objects the hint points at now.
    std::vector<std::string> Hint() const;

    /// The digits in the description of the item at `path`, as the player reads them.
    std::string CodeOn(const std::string& path) const;
    /// Presses the keys of the keypad at `keypad` and waits while its door swings.
    void Type(const std::string& keypad, const std::string& code);

    /// Chapter One from the office to the bronze symbol in hand (task-list slips logged and let go).
    void PlayChapterOneToTheSymbol();
    /// The bronze symbol into its lock, the three seconds until chapter Two has begun, and its
    /// task window read and closed.
    void EndChapterOne();

    /// Puts the player's feet at `feet` and turns body and camera to look at `target`, then lets
    /// two frames aim.
    void Stand(const mg::Vector3& feet, const mg::Vector3& target);
    /// The same placing and turning, with no frame run, for fixtures that run their own.
    static void Face(const mg::Vector3& feet, const mg::Vector3& target);

    /// The chapter-step marks sent, in order: design ids and progression texts.
    static std::vector<std::string> StepMarks();

private:
    mg::Engine& _engine;
    Advance _advance;
};

}  // namespace mgtest
