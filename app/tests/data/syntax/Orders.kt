package com.example.shop

import kotlinx.coroutines.delay
import java.time.Instant

/**
 * Orders of a shop, kept in memory. Prices are in € — "café" costs 2.50.
 */
const val MAX_ORDERS = 1_000

enum class State { OPEN, PAID, SHIPPED }

data class Line(val name: String, val price: Double, val count: Int = 1) {
    val total: Double get() = price * count
}

sealed interface Event {
    object Cleared : Event
    data class Added(val line: Line) : Event
}

@Suppress("MemberVisibilityCanBePrivate")
class Order(val id: Long, private val created: Instant = Instant.now()) {
    private val lines = mutableListOf<Line>()
    var state: State = State.OPEN
        private set

    fun add(line: Line): Boolean {
        if (state != State.OPEN || lines.size >= MAX_ORDERS) return false
        lines += line
        return true
    }

    fun total(): Double = lines.sumOf { it.total }

    override fun toString(): String =
        "Order #$id (${lines.size} lines, ${"%.2f".format(total())} €) 😀 since $created"

    suspend fun pay(wait: Long = 10L) {
        delay(wait)
        state = when {
            lines.isEmpty() -> throw IllegalStateException("nothing to pay")
            else -> State.PAID
        }
    }
}

fun <T : Comparable<T>> List<T>.largest(): T? = maxOrNull()

object Orders {
    private val all = hashMapOf<Long, Order>()

    fun open(id: Long): Order = all.getOrPut(id) { Order(id) }

    fun handle(event: Event) {
        when (event) {
            is Event.Added -> println("added ${event.line.name}")
            Event.Cleared -> all.clear()
        }
    }
}

fun main(args: Array<String>) {
    val order = Orders.open(42L)
    for ((index, arg) in args.withIndex()) {
        val price = arg.toDoubleOrNull() ?: continue
        order.add(Line("item$index", price, count = 0x2))
    }
    val check = order.total() > 0.5e1 && true
    println(if (check) order else null)
}
