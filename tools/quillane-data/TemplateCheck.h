// The content check of the built-in templates: what a logo designer would send back. Each
// template is drawn at its own size; for each text the letters are compared with what they
// stand on, as the WCAG contrast ratio of relative luminances.
#pragma once

#include "TemplateSource.h"

#include <ostream>
#include <string>
#include <vector>

class TmpScene;

// One template to check with what its description said and where it comes from.
struct CheckedTemplate {
    std::string category;  // the collection's code
    int index = 0;         // in its collection
    TmpScene* scene = nullptr;
    const TemplateNote* note = nullptr;
};

struct CheckRules {
    float nameContrast = 3.0f;
    float taglineContrast = 4.5f;
    float groundContrast = 1.5f;   // a shape that a text is set on, against the page under it  // a text at most half as tall as the tallest of more than three letters
    float aspectSlack = 0.05f;     // a shape's placed aspect against its own
    float stretchSlack = 0.10f;    // the same for a drawing marked as stretched
    float layoutShare = 0.10f;     // of all templates, at most, in one layout
    float layoutSlack = 10;        // canvas pixels between boxes of one layout
    int kindsPerCategory = 4;      // of the layout kinds below
    float kindShare = 0.30f;       // of all templates, at most, of one layout kind
    float emblemRings = 0.5f;      // of the Emblem templates, at least, with ring text
    bool balance = true;           // whether the content's place on the canvas is checked
    float heightSlack = 0.06f;     // of the free height, the content's place off the balanced one
    float widthSlack = 0.15f;      // the same across, of the free width
    float sideSlack = 0.01f;       // of the canvas's side, off the balanced place in any case
};

// The layout kinds a category offers, as the check tells them apart.
enum class LayoutKind { kWordmark, kBeside, kAbove, kBadge, kBanner, kRing, kMonogram, kDivider, kBetween };
const char* LayoutKindName(LayoutKind k);

// What one text stands on: the contrast reached by nine in ten of the pixels along its
// letters' edges, and the rule it is held to.
struct TextContrast {
    float ratio = 0;
    float needed = 0;
};

// The contrast of every text of the template, in the order of its objects (non-texts left out).
std::vector<TextContrast> MeasureContrast(TmpScene& t, const CheckRules& rules = {});

// Object i's own fill against what it lies on (the page, or the objects before it), as a
// contrast ratio; an outlined shape reads by its outline too.
float GroundContrast(const TmpScene& t, size_t i);

// The layout kind of a template from its note.
LayoutKind KindOf(const TmpScene& t, const TemplateNote& note);

// Checks every template, prints a report and answers how many rules were broken.
int CheckTemplates(const std::vector<CheckedTemplate>& all, const CheckRules& rules, std::ostream& out);
