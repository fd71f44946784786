// The application's side of the raster export: the JPEG parameters come from the "Jpeg
// Parameters" dialog; the wait cursor and the progress dialog keep the export's defaults.
#pragma once

#include "scene/ExportUi.h"

class JpegExportUi : public ExportUi {
public:
    int AskJpegParams(Wnd* owner) override;
};
