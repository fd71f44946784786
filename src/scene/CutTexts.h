// Texts a document brings whose line one outline cannot draw whole: a file or a clipboard
// from elsewhere, or written before the line was bounded, may hold one. They open as they are
// (their characters are the user's work) and the user is told which are drawn only in part.
#pragma once

#include <string>

class PqGroup;

// The notice of the first such text at any depth of g, and how many more there are; empty
// when every text is drawn whole.
std::string CutTextsNotice(const PqGroup& g);
// The same of the selected texts only: those a change of font reaches.
std::string CutSelectedTextsNotice(const PqGroup& g);
