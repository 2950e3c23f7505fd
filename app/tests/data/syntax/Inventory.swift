import Foundation
import os.log

/// A shelf of items, counted by name. Café prices are in €.
@available(macOS 12, *)
public final class Inventory<Item: Hashable & Sendable>: CustomStringConvertible {
    private var counts: [Item: Int] = [:]
    private let log = Logger(subsystem: "com.example.shop", category: "inventory")
    static let maximum = 1_000
    var isEmpty: Bool { counts.isEmpty }

    public init(_ items: [Item] = []) {
        for item in items where !items.isEmpty {
            add(item)
        }
    }

    // Adds one item; returns the new count.
    @discardableResult
    public func add(_ item: Item, count: Int = 1) -> Int {
        guard count > 0 else { return counts[item, default: 0] }
        let next = min((counts[item] ?? 0) + count, Self.maximum)
        counts[item] = next
        log.debug("added \(count) → \(next, privacy: .public)")
        return next
    }

    public func remove(_ item: Item) throws {
        switch counts[item] {
        case .none:
            throw InventoryError.missing(String(describing: item))
        case .some(let n) where n <= 1:
            counts.removeValue(forKey: item)
        case .some(let n):
            counts[item] = n - 1
        }
    }

    public var description: String {
        let names = counts.keys.map { "\($0)" }.sorted()
        return "Inventory(\(names.joined(separator: ", ")), 🇫🇷 \u{1F600})"
    }

    func total() async -> Double {
        var sum = 0.0
        for (_, value) in counts { sum += Double(value) * 0.5e1 }
        return sum
    }
}

enum InventoryError: Error, Equatable {
    case missing(String)
    case full(limit: Int)
}

extension Inventory where Item == String {
    /* Names with combining marks: "é" and 漢字 */
    convenience init(csv: String) {
        self.init(csv.split(separator: ",").map(String.init))
    }
}

protocol Shelf {
    associatedtype Thing
    func place(_ thing: Thing) -> Bool
}

struct Crate: Shelf {
    typealias Thing = Int
    func place(_ thing: Int) -> Bool { thing % 2 == 0 || thing == 0x1F }
}

let inventory = Inventory(["pear", "apple", "pear"])
if let first = inventory.description.first, first.isUppercase {
    print(#"raw "quoted" text"#, nil as Int? ?? 0, true)
}
