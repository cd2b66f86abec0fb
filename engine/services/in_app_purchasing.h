#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sv {

// What a product is to the store. The game sells consumables only: bought again and again,
// used up once the game has credited them.
enum class ProductType { Consumable };

// Why a store could not start. The names are the ones the game's log lines quote.
enum class InitializationFailureReason { PurchasingUnavailable, NoProductsAvailable, AppNotKnown };
const char* InitializationFailureReasonName(InitializationFailureReason reason);

// Why a purchase did not happen.
enum class PurchaseFailureReason {
  PurchasingUnavailable,
  ExistingPurchasePending,
  ProductUnavailable,
  SignatureInvalid,
  UserCancelled,
  PaymentDeclined,
  DuplicateTransaction,
  Unknown,
};
const char* PurchaseFailureReasonName(PurchaseFailureReason reason);

// What the game answers to a delivered purchase: Complete once the purchase is credited for
// good (the store may then forget it), Pending when it could not be kept and must be delivered
// again later.
enum class PurchaseProcessingResult { Complete, Pending };

struct ProductDefinition {
  std::string id;               // the game's id of the product
  std::string storeSpecificId;  // the store's own id (the game's id unless the store maps it)
  ProductType type = ProductType::Consumable;
};

// A product as the store knows it once it has started.
struct Product {
  ProductDefinition definition;
  bool availableToPurchase = false;
  std::string localizedTitle;        // "25 Gems"
  std::string localizedPriceString;  // the price as the player's locale writes it: "$0.99"
};

// One purchase the store hands to the game: the product and the purchase's own token (its
// transaction id), the same at every delivery of that purchase.
struct PurchaseEvent {
  Product purchasedProduct;
  std::string purchaseToken;
};

// The products the game asks a store for.
class ConfigurationBuilder {
 public:
  ConfigurationBuilder& AddProduct(std::string id, ProductType type) {
    products_.push_back({id, id, type});
    return *this;
  }
  const std::vector<ProductDefinition>& Products() const { return products_; }

 private:
  std::vector<ProductDefinition> products_;
};

// A started store: its products, and purchases.
class StoreController {
 public:
  virtual ~StoreController() = default;
  // The product with the game's id `id`; nullptr when the store does not sell it.
  virtual const Product* FindProduct(std::string_view id) const = 0;
  // Starts buying `product`; the listener later hears ProcessPurchase or OnPurchaseFailed.
  virtual void InitiatePurchase(const Product& product) = 0;
  // Tells the store that a purchase the game answered Pending is now credited.
  virtual void ConfirmPendingPurchase(const std::string& purchaseToken) = 0;
};

// What only some stores can do. Restoring earlier purchases exists on Apple's stores alone.
class StoreExtensions {
 public:
  virtual ~StoreExtensions() = default;
  // The platform's name for the log ("LinuxPlayer", "IPhonePlayer", ...).
  virtual std::string PlatformName() const = 0;
  // Whether this is an Apple platform, where purchases can be restored.
  virtual bool IsApplePlatform() const = 0;
  // Delivers every earlier purchase again through ProcessPurchase, then calls `done` with
  // whether the store could ask for them.
  virtual void RestoreTransactions(std::function<void(bool)> done) = 0;
};

// The receiver of a store's notifications, all on the main thread, from the frame.
class StoreListener {
 public:
  virtual ~StoreListener() = default;
  virtual void OnInitializeFailed(InitializationFailureReason reason) = 0;
  virtual PurchaseProcessingResult ProcessPurchase(const PurchaseEvent& purchase) = 0;
  virtual void OnPurchaseFailed(const Product& product, PurchaseFailureReason reason) = 0;
  // The controller and extensions stay valid while the store lives.
  virtual void OnInitialized(StoreController& controller, StoreExtensions& extensions) = 0;
};

// The device's in-app purchase service.
class PurchasingService {
 public:
  virtual ~PurchasingService() = default;
  // Starts the store for the configured products; later exactly one of OnInitialized or
  // OnInitializeFailed reaches `listener` (not owned).
  virtual void Initialize(StoreListener* listener, const ConfigurationBuilder& configuration) = 0;
  // `listener` goes away: the store tells it nothing more.
  virtual void ForgetListener(StoreListener* listener) = 0;

  // The service of this device, installed by the program at start-up (not owned); nullptr
  // where there is none, and then nothing can be bought.
  static void Install(PurchasingService* platform);
  static PurchasingService* Platform();
};

}  // namespace sv
