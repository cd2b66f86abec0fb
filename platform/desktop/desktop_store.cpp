/*
 * Runs purchases as a small state machine driven from the frame: starting, confirming one product
 * at a time, recording the payment, then delivering it. Notifications are queued by Post and
 * handed to the listener in AfterInput, so the game is not called back from inside its own calls.
 * The ledger is what makes a payment last: an entry stays uncompleted until the game accepts the
 * purchase or confirms it later.
 */
#include "platform/desktop/desktop_store.h"

#include "engine/core/log.h"
#include "platform/desktop/beside_profile.h"
#include "platform/desktop/price_format.h"

namespace sv {

std::string DesktopStore::PathBesideProfile(const std::string& profilePath) {
  return sv::PathBesideProfile(profilePath, "_store.db");
}

DesktopStore::DesktopStore(Engine& engine, Options options, SheetView sheet)
    : engine_(engine), options_(std::move(options)), sheet_(std::move(sheet)) {
  engine_.AddSystem(this);
}

DesktopStore::~DesktopStore() {
  // The engine may be gone already (the program lets go of the doors after it).
  if (Engine::Current() == &engine_) engine_.RemoveSystem(this);
  if (PurchasingService::Platform() == this) PurchasingService::Install(nullptr);
}

void DesktopStore::Initialize(StoreListener* listener, const ConfigurationBuilder& configuration) {
  listener_ = listener;
  // While the state is Starting nothing is posted here, because FinishStarting's notification will
  // reach the new listener anyway.
  if (state_ != State::Off) {
    // Started once for the life of the program; a new listener hears how it went.
    if (state_ == State::Ready) Post([this](StoreListener& l) { l.OnInitialized(*this, *this); });
    if (state_ == State::Failed) {
      Post([](StoreListener& l) {
        l.OnInitializeFailed(InitializationFailureReason::PurchasingUnavailable);
      });
    }
    return;
  }
  requested_ = configuration.Products();
  // A ledger that fails to open is only logged here; the state still moves to Starting, and
  // FinishStarting reports the failure to the listener after the usual delay.
  ledger_ = StoreLedger::Open(options_.ledgerPath, ledgerError_);
  if (!ledger_) {
    Log::Error("store: " + ledgerError_ +
               "; nothing can be bought this session (the file and the profile are left as "
               "they are)");
  }
  state_ = State::Starting;
  since_ = Now();
}

void DesktopStore::ForgetListener(StoreListener* listener) {
  if (listener_ == listener) listener_ = nullptr;
}

// An id outside the catalogue still yields a product, unavailable and with an empty title.
// FinishStarting reads the empty title as "not sold here", while an old paid purchase of such an
// id can still be delivered.
Product DesktopStore::ProductFor(const std::string& productId) const {
  for (const StoreProductSettings& item : options_.catalogue.products) {
    if (item.id != productId) continue;
    Product product;
    product.definition = {item.id, item.id, ProductType::Consumable};
    product.availableToPurchase = item.available;
    product.localizedTitle = item.title;
    product.localizedPriceString = FormatPrice(item.prices, options_.locale);
    return product;
  }
  return {{productId, productId, ProductType::Consumable}, false, "", ""};
}

void DesktopStore::FinishStarting() {
  if (!ledger_) {
    state_ = State::Failed;
    Post([](StoreListener& l) {
      l.OnInitializeFailed(InitializationFailureReason::PurchasingUnavailable);
    });
    return;
  }
  products_.clear();
  for (const ProductDefinition& wanted : requested_) {
    Product product = ProductFor(wanted.id);
    if (product.localizedTitle.empty()) {
      Log::Warning("store: '" + wanted.id + "' is not a product of this store");
      continue;
    }
    products_.push_back(std::move(product));
  }
  if (products_.empty()) {
    state_ = State::Failed;
    Post([](StoreListener& l) {
      l.OnInitializeFailed(InitializationFailureReason::NoProductsAvailable);
    });
    return;
  }
  state_ = State::Ready;
  Log::Info("store: ready, prices for locale '" + options_.locale + "', ledger " + ledger_->Path());
  // Queued ahead of the old purchases, so the listener hears that the store is ready before any of
  // them arrives.
  Post([this](StoreListener& l) { l.OnInitialized(*this, *this); });
  // Paid before and never completed: the game died or could not keep it. Delivered again.
  for (const StoreLedger::Entry& entry : ledger_->Uncompleted()) {
    Log::Info("store: delivering again purchase " + entry.token + " of '" + entry.productId + "'");
    Deliver({ProductFor(entry.productId), entry.token});
  }
}

const Product* DesktopStore::FindProduct(std::string_view id) const {
  for (const Product& product : products_) {
    if (product.definition.id == id) return &product;
  }
  return nullptr;
}

void DesktopStore::InitiatePurchase(const Product& product) {
  if (state_ != State::Ready) {
    Fail(product, PurchaseFailureReason::PurchasingUnavailable);
    return;
  }
  // One purchase is confirmed at a time; a second request fails and leaves the first one's sheet
  // open.
  if (confirming_) {
    Fail(product, PurchaseFailureReason::ExistingPurchasePending);
    return;
  }
  // The store's own record decides availability and is what gets bought; only the id is taken from
  // the caller's product.
  const Product* own = FindProduct(product.definition.id);
  if (!own || !own->availableToPurchase) {
    Fail(product, PurchaseFailureReason::ProductUnavailable);
    return;
  }
  confirming_ = *own;
  if (sheet_) sheetObject_ = sheet_(engine_, *this, *confirming_);
}

void DesktopStore::Buy() {
  if (!confirming_) return;
  // Copied because CloseSheet empties confirming_.
  Product product = *confirming_;
  CloseSheet();
  // Kept for good before the game hears of it: whatever happens next, it is delivered.
  std::string token = NewPurchaseToken();
  // If the payment can't be recorded, nothing is delivered and the game hears of a failed purchase
  // instead.
  if (!ledger_->RecordPaid(token, product.definition.id)) {
    Fail(product, PurchaseFailureReason::PurchasingUnavailable);
    return;
  }
  Log::Info("store: purchase " + token + " of '" + product.definition.id + "' paid");
  Deliver({product, token});
}

void DesktopStore::Cancel() {
  if (!confirming_) return;
  Product product = *confirming_;
  CloseSheet();
  Fail(product, PurchaseFailureReason::UserCancelled);
}

void DesktopStore::CloseSheet() {
  // Clearing this also keeps AfterInput from taking the vanished sheet for a cancelled purchase.
  confirming_.reset();
  if (GameObject* sheet = sheetObject_.Get(); sheet && !sheet->IsDestroyed()) {
    sheet->scene().Destroy(sheet);
  }
  sheetObject_.Reset();
}

// The purchase is captured by value since the lambda runs later, from the queue. The ledger is
// present by then: callers get here only after FinishStarting has found it open.
void DesktopStore::Deliver(const PurchaseEvent& purchase) {
  Post([this, purchase](StoreListener& l) {
    if (l.ProcessPurchase(purchase) == PurchaseProcessingResult::Complete) {
      ledger_->MarkCompleted(purchase.purchaseToken);
    } else {
      Log::Info("store: purchase " + purchase.purchaseToken +
                " stays pending; it is delivered again at the next start");
    }
  });
}

void DesktopStore::Fail(const Product& product, PurchaseFailureReason reason) {
  Post([product, reason](StoreListener& l) { l.OnPurchaseFailed(product, reason); });
}

void DesktopStore::ConfirmPendingPurchase(const std::string& purchaseToken) {
  if (ledger_) ledger_->MarkCompleted(purchaseToken);
}

std::string DesktopStore::PlatformName() const {
#if defined(__linux__)
  return "Linux";
#elif defined(__APPLE__)
  return "macOS";
#else
  return "Desktop";
#endif
}

bool DesktopStore::IsApplePlatform() const {
  return false;  // this store restores nothing: unfinished purchases come back at every start
}

// Answers false through the queue, so done runs in the frame and, like other notifications, only
// if a listener is set at that moment.
void DesktopStore::RestoreTransactions(std::function<void(bool)> done) {
  Log::Warning("store: the desktop store does not restore purchases");
  if (done) Post([done](StoreListener&) { done(false); });
}

void DesktopStore::Post(std::function<void(StoreListener&)> notification) {
  pending_.push_back(std::move(notification));
}

// Start-up and a lost sheet are handled before the queue is drained, so what they post goes out in
// the same frame.
void DesktopStore::AfterInput(Engine&) {
  if (state_ == State::Starting && Now() - since_ >= options_.startSeconds) FinishStarting();
  // A sheet that went away on its own (its scene shut) is a cancelled purchase.
  if (confirming_ && sheet_ && !sheetObject_.Alive()) Cancel();
  // Notifications may post more; each reaches the listener of its moment, or none.
  while (!pending_.empty()) {
    // Taken off the queue before it runs, because the call may append to pending_.
    auto notification = std::move(pending_.front());
    pending_.pop_front();
    // With no listener the notification is dropped, but a dropped purchase stays uncompleted in
    // the ledger and comes back at the next start.
    if (listener_) notification(*listener_);
  }
}

}  // namespace sv
