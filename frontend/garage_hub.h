#pragma once
// What the garage asks of the menu hub: the carousel that shows one buggy at a time. The hub
// implements it; the garage holds it by this interface only.
class IGarageHub {
public:
    virtual ~IGarageHub() = default;
    // Puts the carousel's shown buggy back to the first, without moving anything.
    virtual void ResetBuggyCarousel() = 0;
    // Steps the carousel by val buggies (wrapping over the four), flies the camera there and has
    // the garage show that buggy.
    virtual void SelectforwardBuggy(int val) = 0;
};
