// The message for the result of reading or writing a song file.
#pragma once

// Shows the error box for result (a CSeq::FileResult): nothing for success.
void ReportFileResult(int result);
