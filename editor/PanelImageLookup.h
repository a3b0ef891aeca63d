// Points the toolkit's bitmaps at the panel images compiled into the module. Called by the
// editor before it loads its first image; cheap and safe to call again.
#pragma once

void usePanelImages();
