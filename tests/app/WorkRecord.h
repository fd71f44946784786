// The document, its undo history and its saved mark as they stand, to tell afterwards whether
// anything of them changed.
#pragma once

#include "scene/PqScene.h"

#include <memory>
#include <string>

struct WorkRecord {
    std::unique_ptr<PqSceneHolder> work = std::make_unique<PqSceneHolder>();
    int pundo = 0;
    size_t steps = 0;
    int modified = 0;

    explicit WorkRecord(const PqScene& doc) : pundo(doc.pundo), steps(doc.undoes.size()), modified(doc.IsModified())
    {
        doc.CopyScene(work.get());
    }
    // What differs in doc, empty when nothing.
    std::string Differences(const PqScene& doc) const
    {
        std::string d;
        if (!work->IsEqual(&doc, PqObj::kEqualWork)) d += " the document changed;";
        if (doc.pundo != pundo || doc.undoes.size() != steps) d += " the undo history moved;";
        if (doc.IsModified() != modified) d += " the saved mark changed;";
        return d;
    }
};
