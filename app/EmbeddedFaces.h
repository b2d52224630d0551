#pragma once

// Windows: registers the IPA Gothic faces the program carries, so that the form is drawn in the same
// face on a Windows without Japanese fonts as on Linux. Called once, after the application object
// exists and before the form's face is chosen. Linux takes the installed faces and has no such step.
void RegisterEmbeddedFaces();
