/*
 * Holds the wording of failure reports as three constant tables, one for each of writing a
 * listing, making its PDF and showing it. A row pairs a step and an error code with a text, and
 * within a step the exact codes stand before the kAnyCode row. Callers attach a table to a status
 * with About, which also supplies the names put in for {F} and {W}. The texts state what became of
 * the files, so they must change together with the cleanup in the code that fails.
 */
#include "morandex/listing_advice.h"

#include <string_view>

#include "runtime/errors.h"
#include "runtime/steps.h"

namespace morandex {

namespace {

namespace steps = runtime::steps;

// Shared by the kAnyCode rows of kPrintFile and kClose. It can say the source is rewritten because
// the run lists a source only after RewriteSource has succeeded.
constexpr std::string_view kListingWriteFailed =
    "writing the listing of {F} failed (disk full or file size limit); {F} "
    "is rewritten, the listing as it was, and its work file was removed. "
    "Make room, then start again.";
// Used for two rows, since a memory failure can carry the step kMemory or come as kNotEnoughMemory
// under kWritePdf, where the kAnyCode text would blame a full disk.
constexpr std::string_view kPdfMemoryRanOut =
    "memory ran out while {F} was being made; it is as it was, and the "
    "incomplete {W} was removed.";

// {F} stands for the source the listing is made of.
constexpr runtime::Advice kListing[] = {
    {steps::kMemory, runtime::kAnyCode,
     "memory ran out while the listing of {F} was being written; {F} is "
     "rewritten, the listing as it was, and its work file was removed."},
    {steps::kOpenAgain, runtime::kPathNotFound,
     "the keyword directory cannot be entered for the listing; {F} is "
     "rewritten, no listing was written."},
    {steps::kOpenAgain, runtime::kFileExists,
     "the listing's work file exists already and this program did not "
     "make it; {F} is rewritten, the listing and its work file are "
     "untouched. Look at the work file (NAME.$$$ beside the listing) "
     "and delete it."},
    {steps::kOpenAgain, runtime::kAnyCode,
     "the listing of {F} cannot be made: its name is held by a link, a "
     "pipe, a device, a directory or the source itself, or the "
     "directory is read-only; {F} is rewritten, the listing as it was."},
    {steps::kPrintFile, runtime::kDiskRead,
     "reading {F} again for its listing failed; {F} is rewritten, the "
     "listing as it was, and its work file was removed."},
    {steps::kPrintFile, runtime::kAnyCode, kListingWriteFailed},
    {steps::kClose, runtime::kAccessDenied,
     "the new listing of {F} could not be given the permissions, "
     "extended attributes or ACL of the listing it replaces; {F} is "
     "rewritten, the listing as it was, and its work file was removed."},
    {steps::kClose, runtime::kAnyCode, kListingWriteFailed},
};

// {F} stands for the PDF, {W} for its work file.
constexpr runtime::Advice kPdf[] = {
    {steps::kMemory, runtime::kAnyCode, kPdfMemoryRanOut},
    {steps::kOpen, runtime::kPathNotFound,
     "{F} cannot be made: its directory does not exist. Nothing was "
     "changed."},
    {steps::kOpen, runtime::kFileExists,
     "{W} exists already and this program did not make it; {F} and {W} "
     "are untouched. Look at {W} and delete it, then start again."},
    {steps::kOpen, runtime::kAnyCode,
     "{F} cannot be made: its name is held by a link, a pipe, a device, "
     "a directory or the listing itself, or its directory is "
     "read-only. Nothing was changed."},
    {steps::kWritePdf, runtime::kNotEnoughMemory, kPdfMemoryRanOut},
    {steps::kWritePdf, runtime::kAccessDenied,
     "{F} cannot be replaced: its name is held now by a link, a pipe, a "
     "device, a directory or the listing itself; it is untouched and "
     "{W} was removed."},
    {steps::kWritePdf, runtime::kAnyCode,
     "writing {F} failed (disk full or file size limit); it is as it "
     "was, and the incomplete {W} was removed. Make room, then start "
     "again."},
};

// {F} stands for the listing.
constexpr runtime::Advice kView[] = {
    {steps::kView, runtime::kFileNotFound,
     "{F} cannot be shown: the pager (PAGER, else less -R) cannot be "
     "found."},
    {steps::kView, runtime::kAccessDenied,
     "{F} cannot be shown: the pager (PAGER, else less -R) cannot be "
     "run."},
    {steps::kView, runtime::kGeneralFailure,
     "{F} cannot be shown: the pager (PAGER, else less -R) could not be "
     "started or failed."},
    {steps::kView, runtime::kAnyCode,
     "{F}: writing its text to standard output failed."},
};

}  // namespace

runtime::AdviceTable ListingAdvice() { return kListing; }
// PrintListing applies this only to what MakePdf returns. A name that cannot be used is reported
// under kOpen before any page is written, or under kWritePdf once the work file exists, hence the
// two different endings.
runtime::AdviceTable PdfAdvice() { return kPdf; }
// ShowThroughPager picks the codes of the first three rows from how the pager ended. A failed
// write to standard output, such as code 101 on a full device, matches none of them and gets the
// kAnyCode text.
runtime::AdviceTable ViewAdvice() { return kView; }

}  // namespace morandex
